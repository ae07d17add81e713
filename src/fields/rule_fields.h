#ifndef FERRULE_FIELDS_RULE_FIELDS_H_
#define FERRULE_FIELDS_RULE_FIELDS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/log_sink.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace ferrule {

// What a record rule works on, handed to it by the run: the settings it
// reads, the record it changes, the record's number and the input's name
// (for the stamps and the log lines), the clock (the origin date) and where
// its exception-log lines go. Nothing else of the run is in reach.
struct RuleRecord {
  const HelpSettings& settings;
  CurrentRecord& record;
  int32_t number = 0;  // the records-in count
  std::string_view input_name;
  Clock& clock;
  LogSink& log;
};

// Field access for the record rules, which address fields by role or by a
// neighbour of a role's field (core/record.h: a number outside the
// table reads as empty and takes no value).

// The value of the field a role names, and setting it.
inline const std::string& RoleValue(const RuleRecord& rec, Role role) {
  return FieldValue(rec.record, rec.settings.roles[role]);
}
inline void SetRoleValue(RuleRecord& rec, Role role, std::string_view value) {
  SetFieldValue(rec.record, rec.settings.roles[role], value);
}

}  // namespace ferrule

#endif  // FERRULE_FIELDS_RULE_FIELDS_H_
