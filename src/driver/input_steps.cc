/*
 * Connects the input stage to the run: each function gathers the parts of RunState the stage
 * needs, calls the overload of the same name and stores its answer. SplitReport comes before
 * OpenInput, which reads the listings_split flag and the notices it leaves. ReadRecord, InputAtEnd
 * and ReportSkippedLines then work on the opened files, and FinishLog closes the sequence.
 */
#include "driver/input_steps.h"

#include "driver/run_log.h"
#include "input/finish_log.h"
#include "input/line_skipping.h"
#include "input/open_input.h"
#include "input/split_report.h"
#include "input/spooler.h"

namespace ferrule {

namespace {

// The record reading's parts of the run, with the run's log as its sink.
struct RunRecordInput {
  // Built anew for each call; what must last between records, such as letters_logged, lives in the
  // run. The log is declared before the input because members are initialized in that order and
  // the input is built from it.
  explicit RunRecordInput(RunState& run)
      : log(run), in{run.settings,  run.files.input,    run.listing_lines,
                     run.base_name, run.lacking_logged, log,
                     run.error,     &run.letters_logged} {}
  RunLog log;
  RecordInput in;
};

}  // namespace

void SplitReport(RunState& run) {
  SplitInput in{run.host,  run.settings,       run.choices.input_charset, run.base_name,
                run.error, run.lacking_logged, run.split_notices,         &run.letters_logged};
  const SplitOutcome outcome = SplitReport(in);
  switch (outcome.end) {
    case SplitOutcome::End::kNone: return;
    // No count is taken here: OpenInput supplies it later, for example 3 for listings of three
    // records each.
    case SplitOutcome::End::kSplitBefore:
      run.rerun = true;
      SwitchBreakOffForRun(run);
      break;
    case SplitOutcome::End::kSplit: run.counters.expected_count = outcome.expected_count; break;
  }
  run.listings_split = true;
  run.split_files = true;
}

void OpenInput(RunState& run) {
  InputOpening in{run.host,         run.settings,    run.choices.input_charset,
                  run.base_name,    run.input_name,  run.listings_split,
                  run.error,        run.files.input, run.files.log,
                  run.split_notices};
  const InputOpened opened = OpenInput(in);
  // Checked before the notices are cleared, since their presence is what marks the log as used.
  if (!run.split_notices.empty()) run.log_used = true;
  run.split_notices.clear();
  ResetListingLines(run.listing_lines);
  // Without a question asked, the rerun flag set by SplitReport stands.
  if (opened.asked_rerun) run.rerun = opened.rerun;
  if (opened.counted) run.counters.expected_count = opened.expected_count;
}

// The caller raises records_in first, so the first record is read as number 1.
void ReadRecord(RunState& run, SkippedLines* skipped) {
  RunRecordInput parts(run);
  ReadRecord(parts.in, run.record, run.counters.records_in, skipped);
}

bool InputAtEnd(RunState& run) {
  RunRecordInput parts(run);
  return InputAtEnd(parts.in, run.counters.records_in);
}

void ReportSkippedLines(RunState& run) {
  RunRecordInput parts(run);
  ReportSkippedLines(parts.in, run.host.screen());
}

void FinishLog(RunState& run) {
  LogFinish end{run.host,     run.files.input, run.files.log,    run.base_name,
                run.log_used, run.dos_major,   run.spooler_error};
  FinishLog(end);
}

void SpoolerStartup(RunState& run) {
  const DosVersion version = SpoolerStartup();
  run.dos_major = version.major;
  run.dos_minor = version.minor;
}

}  // namespace ferrule
