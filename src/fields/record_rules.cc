#include "fields/record_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/text_ops.h"
#include "fields/address_rules.h"
#include "fields/log_line.h"
#include "fields/model_rules.h"
#include "fields/name_rules.h"
#include "fields/rule_fields.h"
#include "fields/stamp_rules.h"

namespace ferrule {

namespace {

constexpr int kIdWidth = 6;  // the customer ID in the changed-name line

}  // namespace

namespace {

void ApplyEachRule(RunState& run) {
  const auto& on = run.settings.rules;
  std::string note;  // the changed-name note of this record
  if (on[kRuleFL]) SplitLastFirst(run, &note);
  if (on[kRuleFP]) RemoveAddressAreaCode(run);
  if (on[kRuleCU]) GenerateCustomerId(run);
  if (on[kRuleTI]) TranslateTitle(run);
  if (on[kRuleFM]) AddMiddleInitialAndSuffix(run);
  if (on[kRuleSO]) StampSource(run);
  if (on[kRuleOD]) StampOriginDate(run);
  if (on[kRuleFD]) MakeFirstNameDear(run);
  if (on[kRuleLD]) MakeLastNameDear(run);
  if (on[kRuleNS]) MarkSalesperson(run);
  if (on[kRuleMO]) TranslateModel(run);
  if (note.size() > 1) {
    WriteLogLine(run, RightAligned(run.counters.records_in, 4) + " ID# " +
                          PadRight(RoleValue(run, kCusid), kIdWidth) + note);
  }
}

// A value longer than the rules' room, kept whole while they run.
struct LongValue {
  size_t field;
  std::string whole;
};

}  // namespace

void ApplyRecordRules(RunState& run) {
  // The rules were made for values of kMaxValue characters and see them so,
  // the customer ID and the name splits included; a value they leave as
  // they found it gets back its whole length for the writers. Most records
  // hold no longer value, and then nothing is copied.
  std::vector<LongValue> long_values;
  const int count = std::min(run.settings.opts.field_count, kMaxFields);
  for (size_t i = 1; i <= static_cast<size_t>(std::max(count, 0)); ++i) {
    std::string& value = run.record.values[i];
    if (value.size() <= kMaxValue) continue;
    long_values.push_back({i, value});
    value.resize(kMaxValue);
  }
  ApplyEachRule(run);
  for (LongValue& v : long_values) {
    std::string& value = run.record.values[v.field];
    if (value == std::string_view(v.whole).substr(0, kMaxValue)) value = std::move(v.whole);
  }
}

}  // namespace ferrule
