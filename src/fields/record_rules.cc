#include "fields/record_rules.h"

#include <algorithm>
#include <string>
#include <vector>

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

namespace {

void ApplyEachRule(RuleRecord& rec) {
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

// A value longer than the rules' room, kept whole while they run.
struct LongValue {
  size_t field;
  std::string whole;
};

}  // namespace

void ApplyRecordRules(RuleRecord& rec) {
  // The rules were made for values of kMaxValue characters and see them so,
  // the customer ID and the name splits included; a value they leave as
  // they found it gets back its whole length for the writers. Most records
  // hold no longer value, and then nothing is copied.
  std::vector<LongValue> long_values;
  const int count = rec.settings.opts.field_count;
  for (size_t i = 1; i <= static_cast<size_t>(count); ++i) {
    std::string& value = rec.record.values[i];
    if (value.size() <= kMaxValue) continue;
    long_values.push_back({i, value});
    value.resize(kMaxValue);
  }
  if (rec.record.letters.empty()) {
    ApplyEachRule(rec);
  } else {
    FoldedLettersLog log(rec.log, rec.record.letters);
    RuleRecord folded{rec.settings, rec.record, rec.number, rec.input_name, rec.clock, log};
    ApplyEachRule(folded);
  }
  for (LongValue& v : long_values) {
    std::string& value = rec.record.values[v.field];
    if (value == std::string_view(v.whole).substr(0, kMaxValue)) value = std::move(v.whole);
  }
}

}  // namespace ferrule
