#ifndef FERRULE_FIELDS_ADDRESS_RULES_H_
#define FERRULE_FIELDS_ADDRESS_RULES_H_

#include "fields/rule_fields.h"

namespace ferrule {

// The record rules on the street address, each one step of
// ApplyRecordRules (fields outside the table: fields/rule_fields.h).

// FP. When the record's home phone carried an area code (rec.record.area_code),
// the last four characters of the StrAdr value go (all of a value of four
// or fewer) and the rest is trimmed; otherwise nothing changes.
void RemoveAddressAreaCode(RuleRecord& rec);

// CU. Clears the periods of the StrAdr value in the field itself (a period
// before a space is deleted, any other becomes a space: P.O. BOX 12 gives
// P O BOX 12), then stores in Cusid, upper-cased: the first 3 characters of
// Lname, the 5 after the address's first space (its first 5 without a
// space) and the address's first 2. An ID holding "BOXP" becomes its first
// 8 characters and the address's third- and second-last characters.
void GenerateCustomerId(RuleRecord& rec);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_ADDRESS_RULES_H_
