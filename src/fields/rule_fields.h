#ifndef FERRULE_FIELDS_RULE_FIELDS_H_
#define FERRULE_FIELDS_RULE_FIELDS_H_

#include <string>
#include <string_view>

#include "core/run_state.h"

namespace ferrule {

// Field access for the record rules. A rule addresses fields by role or by
// a neighbour of a role's field, so a number may lie outside the table
// (a role of 0, the field after field 60, a role the help file set to any
// number): such a field reads as empty and takes no value, and nothing
// outside fields 1 to 60 is ever touched.

// True for field numbers 1 to 60.
inline bool InFieldTable(long long n) { return n >= 1 && n <= kMaxFields; }

// The value of field `n`, or an empty text outside the table. A reference
// into the record: copy it before setting the same field from it piecewise.
const std::string& FieldValue(const RunState& run, long long n);

// Stores `value` cut to 40 characters in field `n`; nothing outside the table.
void SetFieldValue(RunState& run, long long n, std::string_view value);

// The same for the field a role names.
inline const std::string& RoleValue(const RunState& run, Role role) {
  return FieldValue(run, run.settings.roles[role]);
}
inline void SetRoleValue(RunState& run, Role role, std::string_view value) {
  SetFieldValue(run, run.settings.roles[role], value);
}

}  // namespace ferrule

#endif  // FERRULE_FIELDS_RULE_FIELDS_H_
