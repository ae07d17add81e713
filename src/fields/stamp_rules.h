#ifndef FERRULE_FIELDS_STAMP_RULES_H_
#define FERRULE_FIELDS_STAMP_RULES_H_

#include <string>

#include "fields/rule_fields.h"
#include "platform/platform.h"

namespace ferrule {

// The record rules that stamp a record, each one step of ApplyRecordRules
// (fields outside the table: fields/rule_fields.h).

// SO. Src takes the input name, "; R:" and the record number: JAN90; R:17.
void StampSource(RuleRecord& rec);

// OD. An empty ODate value takes today's date as OriginDateText gives it;
// any other value stays.
void StampOriginDate(RuleRecord& rec);

// The origin-date form: the day without a leading zero, the month's three
// letters and the year's last two digits, blank separated: 5 JAN 90.
std::string OriginDateText(const DateTime& today);

// NS. SlsPer takes "N", whatever it held.
void MarkSalesperson(RuleRecord& rec);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_STAMP_RULES_H_
