#ifndef FERRULE_CORE_RECORD_H_
#define FERRULE_CORE_RECORD_H_

// The record being translated: its lines, field values and flags.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/cp437.h"

namespace ferrule {

// The record being translated. ResetRecord sets the flags before the first
// record and after each one.
struct CurrentRecord {
  std::array<std::string, 4> lines;  // record line buffer, lines 1-3
  // Field values, at most kMaxFieldValue characters each (the record rules
  // see them cut to kMaxValue); value 0 is never used.
  std::array<std::string, kMaxFields + 1> values;
  std::array<std::string, 4> key_values;  // synchronisation keys of files 1-3
  // The letters code page 437 lacks that the record's lines hold, by the
  // bytes that stand for them in the lines and values; empty for every
  // record of a report that code page 437 can hold.
  ExtraLetters letters;
  bool write_record = true;
  // Set by the duplicate decision, read by the writer. It used to be the Dups
  // option's own flag, cleared by the first reset; the duplicates counter is
  // what remembers the option during the record loop.
  bool send_to_dups = false;
  bool area_code = false;
  // The output line the writer builds, kept between records for its room.
  std::string out_line;
};

// The record's fields by number, as the help file names them (roles,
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

// Stores `value` cut to kMaxValue characters in field `n`, in the room the
// field already has (the rules and the duplicate decision set fields every
// record); nothing outside the table.
inline void SetFieldValue(CurrentRecord& record, long long n, std::string_view value) {
  if (InFieldTable(n)) record.values[static_cast<size_t>(n)].assign(value.substr(0, kMaxValue));
}

}  // namespace ferrule

#endif  // FERRULE_CORE_RECORD_H_
