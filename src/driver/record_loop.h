#ifndef FERRULE_DRIVER_RECORD_LOOP_H_
#define FERRULE_DRIVER_RECORD_LOOP_H_

#include <cstdint>

#include "core/run_counters.h"
#include "driver/run_state.h"
#include "dupdb/duplicate_decision.h"
#include "dupdb/used_database.h"

namespace ferrule {

// The record loop of a run: every record of the input read, extracted,
// put through the rules and, with UseIndexFile, the duplicate decision, and
// written, until the input is at its end, along the record path
// (driver/record_batches.h). With run.threads 1, or settings under which
// the records do not each stand alone (RecordsStandAlone), one record after
// another on this thread; otherwise their work shared out among threads.
// Both write the same bytes to every file and end at the same record in
// the same way.
void RunRecords(RunState& run, UsedDatabase& db);

// True when no record of the run can leave a value behind for the next
// one: every field a rule or the duplicate decision may set (the fields
// the roles name) lies within the field count, whose values are cleared
// after each record, or outside the field table. A role beyond the field
// count makes the records a chain, each seeing what the last one set there.
bool RecordsStandAlone(const HelpSettings& settings);

// The steps of the record loop around a record's work, in the order the
// loop takes them.
// The "Processing Record" line with the records in, out and duplicates.
void ShowProgress(RunState& run);
// The line changes every record, as do the duplicate decision's rows, but
// they are seen only when the screen is shown (a few tens of times a second
// at most) or used for anything else: until then they are due, with what
// they are to show, and written once, in the order they were made.
struct DueScreen {
  bool progress_due = false;
  int32_t counts[3] = {0, 0, 0};  // records in, out, duplicates
  bool decision_due = false;
  int32_t decision_of = 0;  // the records-in count of the decision's record
  DecisionRows decision;

  // The line as the counters are now.
  void SetProgress(const Counters& counters) {
    progress_due = true;
    counts[0] = counters.records_in;
    counts[1] = counters.records_out;
    counts[2] = counters.dups_count;
  }
};
// Writes what is due to the screen.
void ShowDueScreen(RunState& run, DueScreen& due);
// After the record: the screen brought up to date (the progress line
// and the decision written first when due and the screen is to be shown), a waiting
// key looked at (Escape or Ctrl+C offers to end the run), a signal that
// came ended on.
void EndOfRecord(RunState& run, DueScreen& due);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_LOOP_H_
