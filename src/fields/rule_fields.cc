#include "fields/rule_fields.h"

#include "core/console.h"

namespace ferrule {

std::string FieldValue(const RunState& run, long long n) {
  return InFieldTable(n) ? run.record.values[static_cast<size_t>(n)] : std::string();
}

void SetFieldValue(RunState& run, long long n, std::string_view value) {
  if (InFieldTable(n)) run.record.values[static_cast<size_t>(n)] = Cut(value, kMaxValue);
}

}  // namespace ferrule
