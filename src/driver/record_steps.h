#ifndef FERRULE_DRIVER_RECORD_STEPS_H_
#define FERRULE_DRIVER_RECORD_STEPS_H_

// The record path's stages as the driver calls them: each hands the stage
// the parts of the run it uses (the settings, the record, its number, the
// run's log as a sink, the output files as sinks) and nothing else. The
// stages themselves never see the run.

#include "driver/run_state.h"

namespace ferrule {

// `record`, the record path's, through the run's record output
// (output/record_output.h), whatever its format; nothing when the run has
// none.
void WriteRecord(RunState& run, CurrentRecord& record);
// ResetRecord (input/record_reader.h) with the settings' field count.
void ResetRecord(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_STEPS_H_
