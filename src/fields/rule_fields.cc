#include "fields/rule_fields.h"

#include "core/console.h"

namespace ferrule {

std::string FieldValue(const RunState& run, long long n) {
  return InFieldTable(n) ? run.fields[static_cast<size_t>(n)].value : std::string();
}

void SetFieldValue(RunState& run, long long n, std::string_view value) {
  if (InFieldTable(n)) run.fields[static_cast<size_t>(n)].value = Cut(value, kMaxValue);
}

}  // namespace ferrule
