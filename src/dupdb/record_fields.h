#ifndef FERRULE_DUPDB_RECORD_FIELDS_H_
#define FERRULE_DUPDB_RECORD_FIELDS_H_

// Field-table access for the database by field number, as the help file
// names them (index key fields, roles). Number 0 is the entry extraction
// never fills; a number outside the table reads as empty.

#include <string>
#include <string_view>

#include "core/console.h"
#include "core/run_state.h"

namespace ferrule {

// The view lasts until the field is next set.
inline std::string_view FieldValue(const RunState& run, int n) {
  if (n < 0 || n > kMaxFields) return {};
  return run.record.values[static_cast<size_t>(n)];
}

// Stores `value` (cut to a field's 40 characters) in field `n`. A role that
// names no field (0) keeps its value nowhere: entry 0 stays empty, since it
// stands for every key that no field supplies.
inline void SetFieldValue(RunState& run, int n, std::string_view value) {
  if (n < 1 || n > kMaxFields) return;
  run.record.values[static_cast<size_t>(n)] = Cut(value, kMaxValue);
}

}  // namespace ferrule

#endif  // FERRULE_DUPDB_RECORD_FIELDS_H_
