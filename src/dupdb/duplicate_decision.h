#ifndef FERRULE_DUPDB_DUPLICATE_DECISION_H_
#define FERRULE_DUPDB_DUPLICATE_DECISION_H_

// The per-record duplicate decision: the record's keys are looked up in the
// used-records database, and the record is found new (stored), already held
// (kept out of the output), or a possible duplicate of a stored record
// (stored or not, reported in the exception log, sent to the duplicates
// file or marked in its fields).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/log_sink.h"
#include "dupdb/decision_record.h"
#include "dupdb/used_database.h"
#include "platform/screen.h"

namespace ferrule {

// Labels of a state on the screen and in the exception log ("UNKNOWN..."
// and none for states without one).
std::string_view ScreenLabel(int state);
std::string_view LogLabel(int state);

// Decides on the new record (BuildUsedRecord has run) and acts on it: may
// store it (AddUsedRecord), clear rec.record.write_record, set
// rec.record.send_to_dups, give the Cusid, SlsPer or Vehic field a new
// value, write duplicate reports to rec.log, and sound a signal through
// rec.notices. Leaves the final state in db.match_state and the record
// number last found or added in db.current. Every path ends within three
// passes. Store failures end the program (fatal report). Nothing happens
// when the database is not open.
void DecideDuplicate(const DecisionRecord& rec, UsedDatabase& db);

// Shows the decision at the message row of `notices`' screen: the state's
// label, one line per description 0 to the index count, the new record's
// name; then, for a possible duplicate (state 8 and above), pauses 1.2
// seconds.
void ShowDecision(DecisionNotices& notices, const UsedDatabase& db);

// What ShowDecision writes to the screen, kept to be written later: the
// rows change every record, and need be written only when the screen is to
// be seen. Taken again and again, it reuses its texts' room.
struct DecisionRows {
  int state = 0;
  int32_t current = 0;
  int index_count = 0;
  std::array<std::string, kMaxIndexKeys + 1> keys;
  std::string name;

  void Take(const UsedDatabase& db);
};
// True when showing the decision pauses (a possible duplicate): the screen
// is then seen at once.
bool DecisionPauses(const UsedDatabase& db);
// The rows ShowDecision writes, without its pause.
void WriteDecisionRows(Screen& screen, const DecisionRows& rows);

// Writes one duplicate report to `log`: an empty line, the message with
// the state's log label, and the old record beside the new one, field by
// field.
void WriteDuplicateReport(LogSink& log, const UsedDatabase& db, std::string_view message);

// What the run cycle does for each record when the database is in use:
// BuildUsedRecord, DecideDuplicate, ShowDecision. Nothing when the
// database is not open.
void CheckDuplicate(const DecisionRecord& rec, UsedDatabase& db);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DUPLICATE_DECISION_H_
