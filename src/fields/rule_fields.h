#ifndef FERRULE_FIELDS_RULE_FIELDS_H_
#define FERRULE_FIELDS_RULE_FIELDS_H_

#include <string>
#include <string_view>

#include "core/record_fields.h"
#include "core/run_state.h"

namespace ferrule {

// Field access for the record rules, which address fields by role or by a
// neighbour of a role's field (core/record_fields.h: a number outside the
// table reads as empty and takes no value).

// The value of the field a role names, and setting it.
inline const std::string& RoleValue(const RunState& run, Role role) {
  return FieldValue(run, run.settings.roles[role]);
}
inline void SetRoleValue(RunState& run, Role role, std::string_view value) {
  SetFieldValue(run, run.settings.roles[role], value);
}

}  // namespace ferrule

#endif  // FERRULE_FIELDS_RULE_FIELDS_H_
