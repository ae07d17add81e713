#ifndef FERRULE_FIELDS_MODEL_RULES_H_
#define FERRULE_FIELDS_MODEL_RULES_H_

#include <string>
#include <string_view>

#include "fields/rule_fields.h"

namespace ferrule {

// The model family whose model numbers are translated.
inline constexpr std::string_view kModelFamily = "EXCEL";

// The equipment words of a model number: characters 1 (model), 3 (doors),
// 4 (trim) and 5 (transmission) each add a word such as "Ex;" or "4Dr;";
// character 2 is not used, and a character without a word, or past the
// end, adds nothing. 1X421 gives Ex;4Dr;GL;Std;.
std::string ModelWords(std::string_view model_number);

// MO, one step of ApplyRecordRules. The field just before Mod# holds the
// model name: when it is not empty and occurs in kModelFamily (case counts)
// and the Mod# value has at least 3 characters, the model name field takes
// ModelWords of the model number; Mod# stays. Fields outside the table
// (fields/rule_fields.h) read as empty, so the rule then does nothing.
void TranslateModel(RuleRecord& rec);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_MODEL_RULES_H_
