#ifndef FERRULE_DRIVER_RECORD_BATCHES_H_
#define FERRULE_DRIVER_RECORD_BATCHES_H_

#include <array>
#include <cstdint>
#include <string>

#include "core/record.h"
#include "driver/run_state.h"
#include "dupdb/used_database.h"
#include "input/record_reader.h"

namespace ferrule {

// Looks at the records as the record path finishes them, in record order,
// without changing what the path does (the records --check-help shows).
class RecordWatcher {
 public:
  virtual ~RecordWatcher() = default;
  // The record just counted, as read: its lines and keys, and the lines
  // skipped to keep the files in step. Called before a fault met while
  // reading it ends the path, with what the reading got to.
  virtual void Read(const CurrentRecord& record, const SkippedLines& skipped) = 0;
  // The record written, with the group header lines its group fields were
  // cut from.
  virtual void Written(const CurrentRecord& record,
                       const std::array<std::string, 4>& group_lines) = 0;
};

// What a walk along the record path is given beside the run.
struct RecordPath {
  UsedDatabase* db = nullptr;        // the duplicate decision's; none is made without
  RecordWatcher* watcher = nullptr;  // none looks on without
  int32_t most = 0;                  // records at the most; 0 for every one
};

// The record path, the only one: every record of the input read, its
// fields extracted and put through the rules, decided on and written, in
// batches. This thread reads a batch of records; their own work
// (extraction, the rules, and with no decision the record's output text) is
// shared out among run.threads threads, this one among them, while this
// thread reads the next batch and finishes the one before it. Finishing is
// what is done one record at a time, in record order, on this thread: the
// progress line, the record's log lines (the reader's first, in the order
// they were made), the duplicate decision, the write to the output file,
// the key and the signal. So every write fails at the record it belongs
// to, a fault met while reading or working on a record ends the run at
// that record after the records before it are finished, and records worked
// on ahead of an end are dropped.
// With one thread, or records that do not stand alone (RecordsStandAlone,
// driver/record_loop.h), a batch is one record, read, worked on and
// finished before the next is read, in the run's own record: each record
// sees what the one before left, and the host is used in the same order
// as by a loop of one record after another. The worker threads start with
// the second batch: a run of one batch has none.
void RunRecordBatches(RunState& run, const RecordPath& path);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_BATCHES_H_
