#include "fields/record_rules.h"

#include <string>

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

void ApplyRecordRules(RunState& run) {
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

}  // namespace ferrule
