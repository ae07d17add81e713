#include "driver/record_batches.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/log_sink.h"
#include "driver/database_steps.h"
#include "driver/record_loop.h"
#include "driver/record_steps.h"
#include "driver/run_cycle.h"
#include "dupdb/duplicate_decision.h"
#include "fields/extract_fields.h"
#include "fields/record_rules.h"
#include "fields/rule_fields.h"
#include "input/record_input.h"
#include "input/record_reader.h"
#include "output/record_output.h"
#include "platform/worker_pool.h"

namespace ferrule {

namespace {

// Records in a batch: enough that handing a batch over costs little beside
// its work (the threads meet twice a batch), few enough that the batches
// stay small beside the rest of the program's memory (some 3 KB a record).
// With the database on, its decision on the ordered thread is most of a
// record's time, and its pages most of the memory: smaller batches do.
constexpr size_t kBatchRecords = 1024;
constexpr size_t kBatchRecordsWithDatabase = 256;

// What one reading step (InputAtEnd or ReadRecord) left for the record's
// finish: the log's bytes it wrote, whether it used the log, and the fault
// that ended it with the error text and number as the fault left them.
struct ReadStep {
  std::string log;
  bool used_log = false;
  std::exception_ptr fault;
  ConsoleError error;

  void Clear() {
    log.clear();
    used_log = false;
    fault = nullptr;
  }
  // What the step did to the run, done now: in the one-record loop it was
  // done here.
  void Finish(RunState& run) const {
    if (used_log) run.log_used = true;
    if (!log.empty() && run.files.log) run.files.log->Write(log);
    if (!fault) return;
    run.error = error;
    std::rethrow_exception(fault);
  }
};

// The log lines of a record's work, as the run's log would take them.
class BufferedLog final : public LogSink {
 public:
  BufferedLog(std::string& bytes, bool& used) : bytes_(bytes), used_(used) {}
  void Text(std::string_view text) override {
    used_ = true;
    bytes_ += text;
  }
  void Line(std::string_view text) override {
    used_ = true;
    bytes_ += text;
    bytes_ += "\r\n";
  }

 private:
  std::string& bytes_;
  bool& used_;
};

// The clock the record rules see: the time the batch was read, taken on
// the run's thread, for the host's clock is the run's alone.
class BatchClock final : public Clock {
 public:
  DateTime Now() override { return now; }
  DateTime now;
};

struct BatchRecord {
  CurrentRecord record;
  // As ExtractFields would have seen them, for a record read ahead.
  std::array<std::string, 4> group_lines;
  ReadStep at_end;         // InputAtEnd before the record
  bool is_record = false;  // InputAtEnd found a record, no fault
  ReadStep read;           // ReadRecord
  SkippedLines skipped;    // for a watcher
  std::string work_log;
  bool work_used_log = false;
  std::exception_ptr work_fault;
  std::string text;  // the record's output text, when made ahead
  bool has_text = false;
  // The values the decision may set, as they were when the text was made.
  std::array<std::string, 3> before_decision;
};

struct Batch {
  std::vector<BatchRecord> records;  // grown as needed, up to `size`
  size_t size = kBatchRecords;
  size_t count = 0;          // entries of this batch
  int32_t first_number = 0;  // the record number of entry 0
  bool last = false;         // the input ended, or a fault, in this batch
  BatchClock clock;
};

// Runs a reading step (InputAtEnd or ReadRecord) on the run's input as the
// loop would, with its log lines kept for the record's finish. False when
// the step faulted: its fault is kept with the error as it left it.
// `error` is the one the reading sees (ReadBatch): only a fault changes
// it, after which the batch reads no more.
template <typename Step>
bool ReadAhead(RunState& run, ConsoleError& error, ReadStep& out, Step step) {
  out.Clear();
  BufferedLog log(out.log, out.used_log);
  RecordInput in{run.settings,  run.files.input,    run.listing_lines,
                 run.base_name, run.lacking_logged, log,
                 error,         &run.letters_logged};
  try {
    step(in);
  } catch (...) {
    out.fault = std::current_exception();
    out.error = error;
  }
  return !out.fault;
}

// How far ahead of the entry this thread reads into or finishes it fetches
// the entries' memory: the other threads worked on them last, and waiting
// for each piece as it is needed would hold up this thread, the loop's
// slowest.
constexpr size_t kFetchAhead = 4;

void Fetch(const void* from, size_t size) {
  const char* at = static_cast<const char*>(from);
  for (size_t i = 0; i < size; i += 64) __builtin_prefetch(at + i, 1);
}

// What reading touches: the lines and keys, and the reading steps.
void FetchReadParts(const BatchRecord& entry) {
  Fetch(&entry.record.lines, sizeof entry.record.lines);
  Fetch(&entry.record.key_values, sizeof entry.record.key_values);
  Fetch(&entry.group_lines, sizeof entry.group_lines);
  Fetch(&entry.at_end, sizeof entry.at_end);
  Fetch(&entry.read, sizeof entry.read);
}

// The bytes of the lines that reading copies into, once the lines
// themselves are at hand (fetched further ahead by FetchReadParts).
constexpr size_t kFetchLinesAhead = 2;
void FetchLineBytes(const BatchRecord& entry) {
  for (const std::string& line : entry.record.lines) Fetch(line.data(), line.size());
}

// What finishing touches beside them: the work's log and output text.
void FetchText(const BatchRecord& entry) {
  Fetch(&entry.work_log, sizeof entry.work_log);
  Fetch(&entry.text, sizeof entry.text);
  Fetch(entry.text.data(), entry.text.size());
}

// Reads the next record into `entry`, `read` counting the records read so
// far. False when the batch ends with it: at the input's end (the entry is
// no record), or at a fault. `ahead`: the record is worked on while the run
// reads on, so it keeps the group lines as they were when it was read.
// Out of line, as is a record's work: the loop of one record at a time
// around the two stays small, which measures faster than the two inlined.
[[gnu::noinline]] bool ReadEntry(RunState& run, const RecordPath& path, bool ahead,
                                 ConsoleError& error, BatchRecord& entry, int32_t& read) {
  entry.read.Clear();
  bool at_end = false;
  entry.is_record = ReadAhead(run, error, entry.at_end,
                              [&](RecordInput& in) { at_end = InputAtEnd(in, read); }) &&
                    !at_end;
  if (!entry.is_record) return false;
  ++read;
  SkippedLines* skipped = nullptr;
  if (path.watcher) {
    entry.skipped = {};
    skipped = &entry.skipped;
  }
  if (!ReadAhead(run, error, entry.read,
                 [&](RecordInput& in) { ReadRecord(in, entry.record, read, skipped); }))
    return false;
  if (ahead) entry.group_lines = run.listing_lines.group_line;
  return true;
}

// Reads up to a batch of records to be worked on while the run reads on.
// An entry's record is reset by its work, its text and log by its finish:
// each where the entry was last used.
void ReadBatch(RunState& run, const RecordPath& path, Batch& batch, int32_t& read) {
  batch.count = 0;
  batch.first_number = read + 1;
  batch.last = false;
  batch.clock.now = run.host.Now();
  // The records see the batch's copy of the error: only a fault changes
  // it, after which the batch reads no more.
  ConsoleError error = run.error;
  while (batch.count < batch.size) {
    if (path.most > 0 && read == path.most) {
      batch.last = true;
      return;
    }
    // A new entry starts as the run's record: the values past the field
    // count, which no record changes, are the run's.
    if (batch.count == batch.records.size()) batch.records.emplace_back().record = run.record;
    if (batch.count + kFetchAhead < batch.records.size())
      FetchReadParts(batch.records[batch.count + kFetchAhead]);
    if (batch.count + kFetchLinesAhead < batch.records.size())
      FetchLineBytes(batch.records[batch.count + kFetchLinesAhead]);
    if (!ReadEntry(run, path, true, error, batch.records[batch.count++], read)) {
      batch.last = true;
      return;
    }
  }
}

// A record's own work, on any thread: it sees the settings, its record and
// what its entry holds, nothing else of the run; records worked on one at
// a time, on the run's thread, see the run's clock and group lines. A
// record is cleared before its work, on the thread that works on it; one
// worked on one at a time after its write instead, while its values are at
// hand (FinishRecord).
struct RecordWork {
  const HelpSettings& settings;
  bool four_digit_years;
  std::string_view area_code;
  bool rules;
  bool text_ahead;             // the output text made here
  const RecordOutput* output;  // the run's, to make it with
  std::string_view input_name;
  Clock* run_clock;                                   // null: the batch's
  const std::array<std::string, 4>* run_group_lines;  // null: the entry's

  [[gnu::noinline]] void operator()(Batch& batch, size_t i) const {
    BatchRecord& entry = batch.records[i];
    if (!entry.is_record || entry.read.fault) return;
    const int32_t number = batch.first_number + static_cast<int32_t>(i);
    if (!run_clock) ResetRecord(settings.opts.field_count, entry.record);
    entry.work_used_log = false;
    entry.work_fault = nullptr;
    entry.has_text = false;
    try {
      BufferedLog log(entry.work_log, entry.work_used_log);
      ExtractFields(settings, four_digit_years, area_code,
                    run_group_lines ? *run_group_lines : entry.group_lines, entry.record, number,
                    log);
      if (rules) {
        BatchClock batch_clock = batch.clock;
        Clock& clock = run_clock ? *run_clock : batch_clock;
        RuleRecord rec{settings, entry.record, number, input_name, clock, log};
        ApplyRecordRules(rec);
      }
      if (text_ahead) {
        output->MakeRecordText(entry.record, entry.text);
        entry.has_text = true;
      }
    } catch (...) {
      entry.work_fault = std::current_exception();
    }
  }
};

// The fields the duplicate decision may give a new value: the Cusid,
// SlsPer and Vehic fields.
constexpr Role kDecisionSets[] = {kCusid, kSlsPer, kVehic};

// The decision on a record whose text was made ahead (an output that can
// make it again, RecordOutput::CanRemakeText): the text is made again when
// the decision gave a field a new value, as it does for few records.
void DecideOnText(RunState& run, BatchRecord& entry, UsedDatabase& db, DueScreen& due) {
  CurrentRecord& record = entry.record;
  const auto& roles = run.settings.roles;
  for (size_t k = 0; k < std::size(kDecisionSets); ++k) {
    const int field = roles[kDecisionSets[k]];
    if (InFieldTable(field)) entry.before_decision[k] = record.values[static_cast<size_t>(field)];
  }
  CheckDuplicate(run, record, db, due);
  for (size_t k = 0; k < std::size(kDecisionSets); ++k) {
    const int field = roles[kDecisionSets[k]];
    if (!InFieldTable(field) ||
        entry.before_decision[k] == record.values[static_cast<size_t>(field)])
      continue;
    entry.text.clear();
    run.files.output->MakeRecordText(record, entry.text);
    return;
  }
}

// The rest of a record, on the run's thread in record order. False at the
// input's end.
// The progress line and the decision are left due (ShowDueScreen) and
// written before anything that may use the screen.
bool FinishRecord(RunState& run, const RecordPath& path, const RecordWork& work, BatchRecord& entry,
                  DueScreen& due) {
  entry.at_end.Finish(run);
  if (!entry.is_record) return false;
  ++run.counters.records_in;
  due.SetProgress(run.counters);
  if (path.watcher) {
    ShowDueScreen(run, due);
    path.watcher->Read(entry.record, entry.skipped);
  }
  entry.read.Finish(run);
  if (entry.work_used_log) run.log_used = true;
  if (!entry.work_log.empty() && run.files.log) run.files.log->Write(entry.work_log);
  entry.work_log.clear();
  if (entry.work_fault) std::rethrow_exception(entry.work_fault);
  if (entry.has_text) {
    // Made ahead only where nothing between the work and the write changes
    // the record but the decision, which mends it.
    if (path.db) DecideOnText(run, entry, *path.db, due);
    run.files.output->PutRecordText(entry.text, entry.record, run.counters);
    entry.text.clear();
  } else {
    if (path.db) CheckDuplicate(run, entry.record, *path.db, due);
    WriteRecord(run, entry.record);
  }
  if (path.watcher)
    path.watcher->Written(entry.record,
                          work.run_group_lines ? *work.run_group_lines : entry.group_lines);
  if (work.run_clock) ResetRecord(run.settings.opts.field_count, entry.record);
  EndOfRecord(run, due);
  return true;
}

void FinishBatch(RunState& run, const RecordPath& path, const RecordWork& work, Batch& batch,
                 DueScreen& due) {
  for (size_t i = 0; i < std::min(batch.count, kFetchAhead); ++i) FetchText(batch.records[i]);
  for (size_t i = 0; i < batch.count; ++i) {
    if (i + kFetchAhead < batch.count) FetchText(batch.records[i + kFetchAhead]);
    if (!FinishRecord(run, path, work, batch.records[i], due)) return;
  }
}

// The run's record, worked on as the one entry of a batch of one record and
// given back however the path ends.
class LentRecord {
 public:
  LentRecord(CurrentRecord& from, CurrentRecord& to) : from_(from), to_(to) {
    std::swap(from_, to_);
  }
  ~LentRecord() { std::swap(from_, to_); }
  LentRecord(const LentRecord&) = delete;
  LentRecord& operator=(const LentRecord&) = delete;

 private:
  CurrentRecord& from_;
  CurrentRecord& to_;
};

// One record after another, as a batch of one: each read, worked on and
// finished before the next is read. Nothing comes between a record's
// reading and its finish, so the reading sees the run's error itself.
void RunOneByOne(RunState& run, const RecordPath& path, const RecordWork& work, DueScreen& due) {
  Batch batch;
  batch.count = 1;
  batch.records.resize(1);
  BatchRecord& entry = batch.records[0];
  LentRecord lent(run.record, entry.record);
  // Cleared before the first record as each is after its write.
  ResetRecord(run.settings.opts.field_count, entry.record);
  int32_t read = 0;
  for (;;) {
    if (path.most > 0 && read == path.most) return;
    batch.first_number = read + 1;
    // A record not read whole is finished as far as it got: its fault ends
    // the path there.
    ReadEntry(run, path, false, run.error, entry, read);
    work(batch, 0);
    if (!FinishRecord(run, path, work, entry, due)) return;
  }
}

void WalkBatches(RunState& run, const RecordPath& path, DueScreen& due) {
  const bool one_by_one = run.threads <= 1 || !RecordsStandAlone(run.settings);
  const RecordOutput* output = run.files.output.get();
  // Made ahead only beside the finish of other records, and with the
  // decision only by an output that leaves the values it reads as they are
  // and can make the text again (DIF and ASC).
  const bool text_ahead = !one_by_one && output && (!path.db || output->CanRemakeText());
  RecordWork work{run.settings,
                  run.choices.four_digit_years,
                  run.choices.area_code,
                  RecordRulesRun(run),
                  text_ahead,
                  output,
                  run.input_name,
                  nullptr,
                  nullptr};
  if (one_by_one) {
    work.run_clock = &run.host;
    work.run_group_lines = &run.listing_lines.group_line;
    return RunOneByOne(run, path, work, due);
  }
  Batch batches[2];
  if (path.db)
    for (Batch& batch : batches) batch.size = kBatchRecordsWithDatabase;
  int32_t read = 0;
  // Declared after the batches, so that a fault that ends the loop stops
  // the threads before the batches they work on go.
  WorkerPool workers(run.threads - 1);
  Batch* now = &batches[0];
  Batch* next = &batches[1];
  ReadBatch(run, path, *now, read);
  if (now->last) {
    // A run of one batch: no thread is started for it.
    for (size_t i = 0; i < now->count; ++i) work(*now, i);
    FinishBatch(run, path, work, *now, due);
    return;
  }
  auto start = [&](Batch& batch) {
    workers.Start([&work, &batch](size_t i) { work(batch, i); }, batch.count);
  };
  start(*now);
  for (;;) {
    const bool more = !now->last;
    if (more) ReadBatch(run, path, *next, read);
    workers.Finish();
    if (more) start(*next);
    FinishBatch(run, path, work, *now, due);
    if (!more) return;
    std::swap(now, next);
  }
}

}  // namespace

void RunRecordBatches(RunState& run, const RecordPath& path) {
  DueScreen due;
  try {
    WalkBatches(run, path, due);
  } catch (...) {
    // The screen the run ends on shows the record it ended at.
    ShowDueScreen(run, due);
    throw;
  }
  ShowDueScreen(run, due);
}

}  // namespace ferrule
