#ifndef FERRULE_DRIVER_RECORD_BATCHES_H_
#define FERRULE_DRIVER_RECORD_BATCHES_H_

#include "driver/run_state.h"
#include "dupdb/used_database.h"

namespace ferrule {

// The record loop in batches. This thread reads a batch of records; their
// own work (extraction, the rules, and with the database off the record's
// output text) is shared out among run.threads threads, this one among
// them, while this thread reads the next batch and finishes the one before
// it. Finishing is what the loop does one record at a time, in record
// order, on this thread: the progress line, the record's log lines (the
// reader's first, in the order they were made), the duplicate decision,
// the write to the output file, the key and the signal. So every write
// fails at the record it belongs to, a fault met while reading or working
// on a record ends the run at that record after the records before it are
// finished, and records worked on ahead of an end are dropped: the files
// are as the one-record loop leaves them.
// The worker threads start with the second batch: a run of one batch has
// none.
// REQUIRES: RecordsStandAlone(run.settings) (driver/record_loop.h).
void RunRecordBatches(RunState& run, UsedDatabase& db);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_BATCHES_H_
