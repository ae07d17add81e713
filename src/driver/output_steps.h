#ifndef FERRULE_DRIVER_OUTPUT_STEPS_H_
#define FERRULE_DRIVER_OUTPUT_STEPS_H_

// The output files' framing (output/output_files.h) as the driver calls
// it: each hands the stage the run's settings, base name, counters, file
// slots, host and log, and nothing else of the run.

#include <string>

#include "core/log_sink.h"
#include "driver/run_state.h"
#include "output/output_files.h"

namespace ferrule {

// The output stage's view of the run's files; `log` is where a finish's
// exception-log line goes.
OutputFiles OutputFilesOf(RunState& run, LogSink& log);

std::string OutputFileName(const RunState& run);
std::string DuplicatesFileName(const RunState& run);

void OpenOutputFiles(RunState& run);
// The DIF header, with the run's expected record count, to the run's
// output and duplicates files.
void WriteDifHeader(RunState& run);
// The field names first, with the --header-row choice, in the run's
// output character set.
void WriteHeaderRow(RunState& run);
void FinishOutputFiles(RunState& run);
void UnlistErasedFiles(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_OUTPUT_STEPS_H_
