#ifndef FERRULE_CORE_RECORD_FIELDS_H_
#define FERRULE_CORE_RECORD_FIELDS_H_

#include <string>
#include <string_view>

#include "core/run_state.h"

namespace ferrule {

// The current record's fields by number, as the help file names them (roles,
// index key fields, a neighbour of a role's field). A number may lie outside
// the table (a role of 0, the field after field 60, any number the help file
// set): such a field reads as empty and takes no value, and nothing outside
// fields 1 to 60 is ever touched. Entry 0, which extraction never fills,
// stands for every key that no field supplies.

// True for field numbers 1 to 60.
inline bool InFieldTable(long long n) { return n >= 1 && n <= kMaxFields; }

// The value of field `n`, or an empty text outside the table. A reference
// into the record: copy it before setting the same field from it piecewise.
inline const std::string& FieldValue(const CurrentRecord& record, long long n) {
  static const std::string kNoValue;
  return InFieldTable(n) ? record.values[static_cast<size_t>(n)] : kNoValue;
}
inline const std::string& FieldValue(const RunState& run, long long n) {
  return FieldValue(run.record, n);
}

// Stores `value` cut to kMaxValue characters in field `n`, in the room the
// field already has (the rules and the duplicate decision set fields every
// record); nothing outside the table.
inline void SetFieldValue(CurrentRecord& record, long long n, std::string_view value) {
  if (InFieldTable(n)) record.values[static_cast<size_t>(n)].assign(value.substr(0, kMaxValue));
}
inline void SetFieldValue(RunState& run, long long n, std::string_view value) {
  SetFieldValue(run.record, n, value);
}

}  // namespace ferrule

#endif  // FERRULE_CORE_RECORD_FIELDS_H_
