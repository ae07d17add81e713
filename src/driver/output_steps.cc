/*
 * Adapts calls made with the whole run to the output stage: each function picks the needed parts
 * out of the run, and the argument types then choose the stage's overload of the same name, not
 * the function itself.
 */
#include "driver/output_steps.h"

#include "driver/run_log.h"
#include "output/output_files.h"
#include "output/record_writer.h"

namespace ferrule {

OutputFiles OutputFilesOf(RunState& run, LogSink& log) {
  // Filled by position, so the order here must follow that of OutputFiles.
  return OutputFiles{run.settings,  run.base_name,      run.counters, run.files.out,
                     run.files.dup, run.files.output,   run.host,     log,
                     run.threads,   run.choices.charset};
}

std::string OutputFileName(const RunState& run) {
  return OutputFileName(run.settings, run.base_name);
}

std::string DuplicatesFileName(const RunState& run) { return DuplicatesFileName(run.base_name); }

void OpenOutputFiles(RunState& run) {
  // A named object, since a temporary cannot bind to the non-const LogSink& that OutputFilesOf
  // takes.
  RunLog log(run);
  OpenOutputFiles(OutputFilesOf(run, log));
}

void WriteDifHeader(RunState& run) {
  WriteDifHeader(run.settings, run.counters.expected_count, run.files.out.get(),
                 run.files.dup.get());
}

void WriteHeaderRow(RunState& run) {
  // Both sinks last for this call only; the run keeps the files.
  FileRecordSink out(run.files.out.get(), run.choices.charset);
  FileRecordSink dup(run.files.dup.get(), run.choices.charset);
  WriteHeaderRow(run.settings, run.choices, out, dup);
}

void FinishOutputFiles(RunState& run) {
  RunLog log(run);
  FinishOutputFiles(OutputFilesOf(run, log));
}

void UnlistErasedFiles(RunState& run) {
  UnlistErasedFiles(run.host.screen(), run.settings, run.counters);
}

}  // namespace ferrule
