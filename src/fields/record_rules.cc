#include "fields/record_rules.h"

#include <string>

#include "core/text_ops.h"
#include "fields/address_rules.h"
#include "fields/model_rules.h"
#include "fields/name_rules.h"
#include "fields/rule_fields.h"
#include "fields/stamp_rules.h"

namespace ferrule {

namespace {

constexpr int kIdWidth = 6;  // the customer ID in the changed-name line

}  // namespace

void ApplyRecordRules(RuleRecord& rec) {
  const auto& on = rec.settings.rules;
  std::string note;  // the changed-name note of this record
  if (on[kRuleFL]) SplitLastFirst(rec, &note);
  if (on[kRuleFP]) RemoveAddressAreaCode(rec);
  if (on[kRuleCU]) GenerateCustomerId(rec);
  if (on[kRuleTI]) TranslateTitle(rec);
  if (on[kRuleFM]) AddMiddleInitialAndSuffix(rec);
  if (on[kRuleSO]) StampSource(rec);
  if (on[kRuleOD]) StampOriginDate(rec);
  if (on[kRuleFD]) MakeFirstNameDear(rec);
  if (on[kRuleLD]) MakeLastNameDear(rec);
  if (on[kRuleNS]) MarkSalesperson(rec);
  if (on[kRuleMO]) TranslateModel(rec);
  if (note.size() > 1) {
    rec.log.Line(RightAligned(rec.number, 4) + " ID# " +
                 PadRight(RoleValue(rec, kCusid), kIdWidth) + note);
  }
}

}  // namespace ferrule
