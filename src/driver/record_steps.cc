/*
 * Both functions unpack the run state into a call; the inner ResetRecord is the two-argument
 * overload, so nothing recurses.
 */
#include "driver/record_steps.h"

#include "input/record_reader.h"
#include "output/record_output.h"

namespace ferrule {

void WriteRecord(RunState& run, CurrentRecord& record) {
  if (run.files.output) run.files.output->WriteRecord(record, run.counters);
}

void ResetRecord(RunState& run) { ResetRecord(run.settings.opts.field_count, run.record); }

}  // namespace ferrule
