#ifndef FERRULE_FIELDS_RECORD_RULES_H_
#define FERRULE_FIELDS_RECORD_RULES_H_

#include "fields/rule_fields.h"

namespace ferrule {

// Applies the record rules whose flags are on to the current record, in
// this fixed order, each seeing what the earlier ones left:
//   FL split "Last, First"      FP area code off the address
//   CU customer ID              TI title
//   FM middle initial and Jr    SO source stamp
//   OD origin date if blank     FD first-name Dear
//   LD last-name Dear           NS "N" in SlsPer
//   MO model number
// So the customer ID is made from the split last name before a suffix is
// added, the Dear names from the translated title and the completed names,
// and with FD and LD both on LD's result stays in Dear. ZP acts in the zip
// conversion, and FS and X1 have no rule.
// When FL shortened a first name, one changed-name line ends the record's
// log entries: the record number right-aligned in 4, " ID# ", the Cusid
// value cut or padded to 6, then the note ".. Was : ... Now : ...".
// Asks nothing and never fails; a failing log write ends the program.
void ApplyRecordRules(RuleRecord& rec);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_RECORD_RULES_H_
