#ifndef FERRULE_DRIVER_RECORD_LOOP_H_
#define FERRULE_DRIVER_RECORD_LOOP_H_

#include <cstdint>

#include "core/run_counters.h"
#include "driver/run_state.h"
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
// The line changes every record, but is seen only when the screen is shown
// (a few tens of times a second at most) or used for anything else: until
// then it is due, with the counters it is to show, and written once.
struct DueProgress {
  bool due = false;
  int32_t counts[3] = {0, 0, 0};  // records in, out, duplicates

  // The line as the counters are now.
  void Set(const Counters& counters) {
    due = true;
    counts[0] = counters.records_in;
    counts[1] = counters.records_out;
    counts[2] = counters.dups_count;
  }
};
void ShowDueProgress(RunState& run, DueProgress& progress);
// After the record: the screen brought up to date (the progress line
// written first when it is due and the screen is to be shown), a waiting
// key looked at (Escape or Ctrl+C offers to end the run), a signal that
// came ended on.
void EndOfRecord(RunState& run, DueProgress& progress);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_LOOP_H_
