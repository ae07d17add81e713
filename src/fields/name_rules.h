#ifndef FERRULE_FIELDS_NAME_RULES_H_
#define FERRULE_FIELDS_NAME_RULES_H_

#include <string>
#include <string_view>

#include "fields/rule_fields.h"

namespace ferrule {

// The record rules on names, each one step of ApplyRecordRules. They work
// on the fields their roles name (fields/rule_fields.h: a field outside the
// table reads as empty and takes nothing); every value stored is cut to 40.

// FL. The Fname field holds "Last, First". Split at its last comma: Lname
// takes the text before it, Fname the text after; a numeral "Iii" of the
// last name becomes "III"; a first name of more than two words is
// shortened to two (a couple joined by "&" to "FIRST & PARTNER") and
// `*note` is set to ".. Was : <old, 34 wide> Now : <new>". Without a comma,
// or with a company's legal form after the last one (INC, INC., LLC,
// L.L.C., CO, CORP, LTD, LLP, PC, PLLC in any case, a point after it or
// not), the record is a company: " Company Name ?  " and the name are
// logged, Lname takes the name and Fname "Company Name". Both values end
// trimmed.
// Does nothing when the Fname field is outside the table.
void SplitLastFirst(RuleRecord& rec, std::string* note);

// The couple rule of FL on a first name with "&": the leading spaces go; a
// name of exactly three words is kept; otherwise its first word, " & " and
// the partner, the first word after the first "& " (after the first "&"
// when no "&" has a space after it).
std::string JoinCouple(std::string_view first_name);

// TI. The Titl value becomes the title its first character selects: 1 "Mr.",
// 3 "Miss", 4 "Mrs.", 5 "Dr.", 6 "Rev.", 9 "Ms."; anything else empty.
void TranslateTitle(RuleRecord& rec);

// FM. The field after Fname (the middle initial) and the field after Lname
// (the suffix), when not empty, are added to the name with a space before
// and a period after: JOHN and A give JOHN A.
void AddMiddleInitialAndSuffix(RuleRecord& rec);

// FD. Dear takes the first name's first word, or the whole first name when
// it has no space or holds "&".
void MakeFirstNameDear(RuleRecord& rec);

// LD. Dear takes the title and a space ("Mr. " without a title), then the
// last name's first word.
void MakeLastNameDear(RuleRecord& rec);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_NAME_RULES_H_
