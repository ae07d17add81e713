#ifndef FERRULE_DRIVER_INPUT_STEPS_H_
#define FERRULE_DRIVER_INPUT_STEPS_H_

// The input stage as the driver calls it: each form hands the stage the
// parts of the run it uses (the settings, the input files and the log, the
// listing lines, the record and its number, the run's log as a sink, the
// current error) and keeps what the stage answers. The stage itself never
// sees the run.

#include "driver/run_state.h"
#include "input/record_reader.h"

namespace ferrule {

// SplitReport (input/split_report.h); a report split before makes the run
// a re-run with Break off.
void SplitReport(RunState& run);
// OpenInput (input/open_input.h), then the listing lines start afresh.
void OpenInput(RunState& run);
// ReadRecord (input/record_reader.h): record run.counters.records_in.
void ReadRecord(RunState& run, SkippedLines* skipped = nullptr);
// InputAtEnd (input/record_reader.h).
bool InputAtEnd(RunState& run);
// ReportSkippedLines (input/line_skipping.h) to the run's log and screen.
void ReportSkippedLines(RunState& run);
// FinishLog (input/finish_log.h).
void FinishLog(RunState& run);
// SpoolerStartup (input/spooler.h), kept in the run.
void SpoolerStartup(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_INPUT_STEPS_H_
