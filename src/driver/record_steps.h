#ifndef FERRULE_DRIVER_RECORD_STEPS_H_
#define FERRULE_DRIVER_RECORD_STEPS_H_

// The record path's stages as the driver calls them: each hands the stage
// the parts of the run it uses (the settings, the record, its number, the
// run's log as a sink, the output files as sinks) and nothing else. The
// stages themselves never see the run.

#include "driver/run_state.h"
#include "output/output_format.h"

namespace ferrule {

// WriteRecord (output/record_writer.h) of `record`, the record path's, to
// the run's output and duplicates files; a workbook's row through
// WriteWorkbookRecord (output/workbook.h). `format` is FormatOf the output
// extension, found once for the run's records.
void WriteRecord(RunState& run, CurrentRecord& record, OutputFormat format);
// ResetRecord (input/record_reader.h) with the settings' field count.
void ResetRecord(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_STEPS_H_
