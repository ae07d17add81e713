#include "fields/rule_fields.h"

#include "core/console.h"

namespace ferrule {

const std::string& FieldValue(const RunState& run, long long n) {
  static const std::string kNoValue;
  return InFieldTable(n) ? run.record.values[static_cast<size_t>(n)] : kNoValue;
}

void SetFieldValue(RunState& run, long long n, std::string_view value) {
  // Assigned in place: the rules set several fields a record.
  if (InFieldTable(n)) run.record.values[static_cast<size_t>(n)].assign(value.substr(0, kMaxValue));
}

}  // namespace ferrule
