#ifndef FERRULE_CORE_RECORD_FIELDS_H_
#define FERRULE_CORE_RECORD_FIELDS_H_

#include <string>
#include <string_view>

#include "core/run_state.h"

namespace ferrule {

// The current record's fields, for the stages that still hold the run
// (core/record.h has the record's own).

inline const std::string& FieldValue(const RunState& run, long long n) {
  return FieldValue(run.record, n);
}
inline void SetFieldValue(RunState& run, long long n, std::string_view value) {
  SetFieldValue(run.record, n, value);
}

}  // namespace ferrule

#endif  // FERRULE_CORE_RECORD_FIELDS_H_
