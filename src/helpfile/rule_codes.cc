/*
 * Turns the rule line into flags in the run's settings, and the flags into texts for display.
 * ParseRuleLine takes the codes from RuleLineCodes and sets a flag only where RuleConditionHolds,
 * so the field roles must be filled in before it runs. RulesInEffect reads the flags alone and
 * does not look at the roles again.
 */
#include "helpfile/rule_codes.h"

#include <array>

#include "core/run_console.h"

namespace ferrule {

namespace {

// A code's place is its RuleCode value times 3 (ZP at 39 is 13), so the order here must match the
// enum.
constexpr std::string_view kCodeList = "FL FP CU TI SO OD FD LD NS FS MO X1 FM ZP";
constexpr size_t kCodeStride = 3;  // each code with its following blank

bool Set(const RunState& run, Role role) { return run.settings.roles[role] > 0; }

}  // namespace

bool RuleConditionHolds(const RunState& run, RuleCode code) {
  switch (code) {
    case kRuleFL:
    case kRuleFM: return Set(run, kFname) && Set(run, kLname);
    case kRuleFP: return Set(run, kStrAdr);
    case kRuleCU: return Set(run, kCusid) && Set(run, kStrAdr) && Set(run, kLname);
    case kRuleTI: return Set(run, kTitl);
    case kRuleSO: return Set(run, kSrc);
    case kRuleOD: return Set(run, kODate);
    case kRuleFD:
    case kRuleLD: return Set(run, kDear);
    case kRuleNS: return Set(run, kSlsPer);
    // The model translation writes into the field before Mod#, so Mod#
    // must be field 3 or later.
    case kRuleMO: return run.settings.roles[kModNo] > 2;
    case kRuleZP: return true;
    case kRuleFS:
    case kRuleX1:
    case kRuleCount: return false;
  }
  return false;
}

std::vector<RuleLineCode> RuleLineCodes(std::string_view line) {
  std::vector<RuleLineCode> codes;
  std::string_view rest = line;
  while (rest.size() > 1) {
    RuleLineCode c;
    c.code = ToUpperCase(rest.substr(0, 2));
    size_t at = kCodeList.find(c.code);
    // A match off the stride is no code: "L " is found at 1, and 1 % 3 is not 0. Such matches
    // always hold a blank, so they cannot hide a real code further on.
    c.known = at != std::string_view::npos && at % kCodeStride == 0;
    if (c.known) c.rule = static_cast<RuleCode>(at / kCodeStride);
    codes.push_back(std::move(c));
    // Without a further slash the text cannot get shorter: it was the last
    // code (or a trailing remark) and the reading ends.
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) break;
    // At least the slash goes each time, so the loop ends even on a line of slashes alone.
    rest.remove_prefix(slash + 1);
  }
  return codes;
}

std::string_view RuleCodeName(RuleCode rule) {
  // The rule must be one of the 14 codes: 14 * 3 = 42 is past the 41 characters, and substr would
  // throw.
  return kCodeList.substr(static_cast<size_t>(rule) * kCodeStride, 2);
}

namespace {

struct Listed {
  RuleCode code;
  std::string_view text;
};

// The views point to string literals, so those that RulesInEffect returns stay valid for the whole
// run.
constexpr std::array<Listed, 12> kListOrder = {{
    {kRuleFL, "Parse \"Last, FirstName\""},
    {kRuleFM, "Add Middle Init and Jr to names"},
    {kRuleFP, "Remove Area code from address"},
    {kRuleCU, "Generate Cust ID code"},
    {kRuleZP, "Move Zip code from address"},
    {kRuleTI, "Translate Title \"Mr, Mrs\""},
    {kRuleSO, "Insert Source File name/Line"},
    {kRuleOD, "Origin date = today (if blank)"},
    {kRuleFD, "Generate First name \"Dear\""},
    {kRuleLD, "Generate Last name \"Dear\""},
    {kRuleNS, "Put a \"N\" in SlsPer"},
    {kRuleMO, "Translate Model Number"},
}};

}  // namespace

void ParseRuleLine(RunState& run, std::string_view line) {
  for (const RuleLineCode& c : RuleLineCodes(line))
    if (c.known && RuleConditionHolds(run, c.rule)) WritableSettings(run).rules[c.rule] = true;
}

std::vector<std::string_view> RulesInEffect(const RunState& run) {
  std::vector<std::string_view> texts;
  for (const Listed& item : kListOrder)
    if (run.settings.rules[item.code]) texts.push_back(item.text);
  return texts;
}

}  // namespace ferrule
