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
#include "driver/record_workers.h"
#include "driver/run_cycle.h"
#include "dupdb/duplicate_decision.h"
#include "fields/extract_fields.h"
#include "fields/record_rules.h"
#include "fields/rule_fields.h"
#include "input/record_input.h"
#include "input/record_reader.h"
#include "output/output_format.h"
#include "output/record_writer.h"
#include "output/workbook.h"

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
  std::array<std::string, 4> group_lines;  // as ExtractFields would have seen them
  ReadStep at_end;                         // InputAtEnd before the record
  bool is_record = false;                  // InputAtEnd found a record, no fault
  ReadStep read;                           // ReadRecord
  std::string work_log;
  bool work_used_log = false;
  std::exception_ptr work_fault;
  std::string text;  // the record's output text, when made ahead
  bool has_text = false;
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
// the step faulted: its fault is kept with the error as it left it. The
// run's error stays as it was: `error` is the batch's copy of it, and only
// a fault changes it, after which the batch reads no more.
template <typename Step>
bool ReadAhead(RunState& run, ConsoleError& error, ReadStep& out, Step step) {
  out.Clear();
  BufferedLog log(out.log, out.used_log);
  RecordInput in{run.settings,  run.files.input,    run.listing_lines,
                 run.base_name, run.lacking_logged, log,
                 error};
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

// What finishing touches beside them: the work's log and output text.
void FetchText(const BatchRecord& entry) {
  Fetch(&entry.work_log, sizeof entry.work_log);
  Fetch(&entry.text, sizeof entry.text);
  Fetch(entry.text.data(), entry.text.size());
}

// Reads up to a batch of records; `read` counts the records read so far.
// An entry's record is reset by its work, its text and log by its finish:
// each where the entry was last used.
void ReadBatch(RunState& run, Batch& batch, int32_t& read) {
  batch.count = 0;
  batch.first_number = read + 1;
  batch.last = false;
  batch.clock.now = run.host.Now();
  ConsoleError error = run.error;
  while (batch.count < batch.size) {
    // A new entry starts as the run's record: the values past the field
    // count, which no record changes, are the run's.
    if (batch.count == batch.records.size()) batch.records.emplace_back().record = run.record;
    if (batch.count + kFetchAhead < batch.records.size())
      FetchReadParts(batch.records[batch.count + kFetchAhead]);
    BatchRecord& entry = batch.records[batch.count++];
    entry.read.Clear();
    bool at_end = false;
    entry.is_record = ReadAhead(run, error, entry.at_end,
                                [&](RecordInput& in) { at_end = InputAtEnd(in, read); }) &&
                      !at_end;
    if (!entry.is_record) {
      batch.last = true;
      return;
    }
    ++read;
    const bool whole = ReadAhead(run, error, entry.read,
                                 [&](RecordInput& in) { ReadRecord(in, entry.record, read); });
    if (!whole) {
      batch.last = true;
      return;
    }
    entry.group_lines = run.listing_lines.group_line;
  }
}

// A record's own work, on any thread: it sees the settings, its record and
// what its entry holds, nothing else of the run.
struct RecordWork {
  const HelpSettings& settings;
  bool four_digit_years;
  bool rules;
  bool text_ahead;  // the output text made here
  bool book_ahead;  // and it is a workbook's row
  std::string_view input_name;

  void operator()(Batch& batch, size_t i) const {
    BatchRecord& entry = batch.records[i];
    if (!entry.is_record || entry.read.fault) return;
    const int32_t number = batch.first_number + static_cast<int32_t>(i);
    ResetRecord(settings.opts.field_count, entry.record);
    entry.work_used_log = false;
    entry.work_fault = nullptr;
    entry.has_text = false;
    try {
      BufferedLog log(entry.work_log, entry.work_used_log);
      ExtractFields(settings, four_digit_years, entry.group_lines, entry.record, number, log);
      if (rules) {
        BatchClock clock = batch.clock;
        RuleRecord rec{settings, entry.record, number, input_name, clock, log};
        ApplyRecordRules(rec);
      }
      if (text_ahead && book_ahead) {
        PrepareWorkbookRow(settings, entry.record, entry.text);
        entry.has_text = true;
      } else if (text_ahead) {
        TextRecordSink sink(entry.text);
        entry.has_text = WriteRecordText(settings, entry.record, sink);
      }
    } catch (...) {
      entry.work_fault = std::current_exception();
    }
  }
};

// The rest of record i, as the one-record loop does it. False at the
// input's end.
bool FinishRecord(RunState& run, UsedDatabase& db, BatchRecord& entry) {
  entry.at_end.Finish(run);
  if (!entry.is_record) return false;
  ++run.counters.records_in;
  ShowProgress(run);
  entry.read.Finish(run);
  if (entry.work_used_log) run.log_used = true;
  if (!entry.work_log.empty() && run.files.log) run.files.log->Write(entry.work_log);
  entry.work_log.clear();
  if (entry.work_fault) std::rethrow_exception(entry.work_fault);
  if (entry.has_text) {
    // Made ahead only with the database off: nothing between the work and
    // the write changes the record.
    if (run.files.book) {
      PutWorkbookRow(run.files.book.get(), entry.text, entry.record, run.counters);
    } else {
      FileRecordSink out(run.files.out.get(), run.choices.charset);
      FileRecordSink dup(run.files.dup.get(), run.choices.charset);
      PutRecordText(entry.text, entry.record, run.counters, out, dup);
    }
    entry.text.clear();
  } else {
    if (run.settings.opts.use_index_file) CheckDuplicate(run, entry.record, db);
    WriteRecord(run, entry.record);
  }
  EndOfRecord(run);
  return true;
}

void FinishBatch(RunState& run, UsedDatabase& db, Batch& batch) {
  for (size_t i = 0; i < std::min(batch.count, kFetchAhead); ++i) FetchText(batch.records[i]);
  for (size_t i = 0; i < batch.count; ++i) {
    if (i + kFetchAhead < batch.count) FetchText(batch.records[i + kFetchAhead]);
    if (!FinishRecord(run, db, batch.records[i])) return;
  }
}

}  // namespace

void RunRecordBatches(RunState& run, UsedDatabase& db) {
  const OutputFormat format = FormatOf(run.settings.opts.output_ext);
  // With the database on, the decision may change fields before the write.
  const bool text_ahead = !run.settings.opts.use_index_file && format != OutputFormat::kNone;
  const RecordWork work{run.settings, run.choices.four_digit_years,  RecordRulesRun(run),
                        text_ahead,   format == OutputFormat::kXlsx, run.input_name};
  Batch batches[2];
  if (run.settings.opts.use_index_file)
    for (Batch& batch : batches) batch.size = kBatchRecordsWithDatabase;
  int32_t read = 0;
  // Declared after the batches, so that a fault that ends the loop stops
  // the threads before the batches they work on go.
  RecordWorkers workers(run.threads - 1);
  Batch* now = &batches[0];
  Batch* next = &batches[1];
  ReadBatch(run, *now, read);
  if (now->last) {
    // A run of one batch: no thread is started for it.
    for (size_t i = 0; i < now->count; ++i) work(*now, i);
    FinishBatch(run, db, *now);
    return;
  }
  auto start = [&](Batch& batch) {
    workers.Start([&work, &batch](size_t i) { work(batch, i); }, batch.count);
  };
  start(*now);
  for (;;) {
    const bool more = !now->last;
    if (more) ReadBatch(run, *next, read);
    workers.Finish();
    if (more) start(*next);
    FinishBatch(run, db, *now);
    if (!more) return;
    std::swap(now, next);
  }
}

}  // namespace ferrule
