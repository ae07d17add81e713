#ifndef FERRULE_DUPDB_DECISION_RECORD_H_
#define FERRULE_DUPDB_DECISION_RECORD_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "core/log_sink.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace ferrule {

// What the duplicate decision tells the user besides its log lines: its
// rows from the message row of the main window down, the signal of a
// possible duplicate and the pause that lets such a decision be read. The
// run's host, or a screen and lists in a test.
struct UsedDatabase;

class DecisionNotices {
 public:
  virtual Screen& screen() = 0;
  virtual void Sound(std::span<const Tone> tones) = 0;
  virtual void Pause(int ms) = 0;
  // The decision shown (ShowDecision, dupdb/duplicate_decision.h) as `db`
  // holds it: at once, unless the notices keep it for when the screen is
  // to be seen.
  virtual void ShowDecision(const UsedDatabase& db);

 protected:
  ~DecisionNotices() = default;
};

// What the duplicate decision works on, handed to it by the run: the
// settings it reads (the key fields, the roles, Dups in Log), the record it
// decides on (whose Cusid, SlsPer and Vehic values and whose flags it may
// change), the record's number and the input's name (the source label),
// the re-run answer, and where its reports and notices go. Nothing else of
// the run is in reach.
struct DecisionRecord {
  const HelpSettings& settings;
  CurrentRecord& record;
  int32_t number = 0;  // the records-in count
  std::string_view input_name;
  bool rerun = false;
  LogSink& log;
  DecisionNotices& notices;
};

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DECISION_RECORD_H_
