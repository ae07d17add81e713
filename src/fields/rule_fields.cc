#include "fields/rule_fields.h"

#include "core/console.h"

namespace ferrule {

std::string FieldValue(const RunState& run, long long n) {
  return InFieldTable(n) ? run.record.values[static_cast<size_t>(n)] : std::string();
}

void SetFieldValue(RunState& run, long long n, std::string_view value) {
  // Assigned in place: the rules set several fields a record.
  if (InFieldTable(n)) run.record.values[static_cast<size_t>(n)].assign(value.substr(0, kMaxValue));
}

}  // namespace ferrule
