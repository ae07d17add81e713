#ifndef FERRULE_HELPFILE_RULE_CODES_H_
#define FERRULE_HELPFILE_RULE_CODES_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace ferrule {

// Reads the rule line, a sequence of two-letter record rule codes each
// ended by "/" (for example FL/CU/ZP/), and sets the flag of every code
// whose condition on the field roles holds (settings.rules). Letter case
// does not count; a code that is unknown, not at a code's place in the code list
// or whose condition fails has no effect. Only the two characters that
// follow a slash form the next code, so a blank after a slash loses the
// code behind it. Text after the last slash, when two characters or more,
// is taken once as a code and ends the reading. Flags are only ever set.
void ParseRuleLine(HelpSettings& settings, std::string_view line);

// One code of a rule line, as ParseRuleLine takes it: its two letters
// upper-cased, and whether it is one of the 14 codes (then `rule`).
struct RuleLineCode {
  std::string code;
  bool known = false;
  RuleCode rule = kRuleFL;
};

// The codes of a rule line, in the order ParseRuleLine takes them.
std::vector<RuleLineCode> RuleLineCodes(std::string_view line);

// True when the field roles allow the rule: the condition under which its
// code switches it on.
bool RuleConditionHolds(const HelpSettings& settings, RuleCode rule);

// The two letters of a rule's code ("FL").
std::string_view RuleCodeName(RuleCode rule);

// The "I Will:" lines of the confirmation page: one text for each rule
// flag that is on, in the page's fixed order (FL FM FP CU ZP TI SO OD FD LD
// NS MO). FS and X1 switch nothing on and are never listed.
std::vector<std::string_view> RulesInEffect(const HelpSettings& settings);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_RULE_CODES_H_
