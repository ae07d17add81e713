#ifndef FERRULE_DRIVER_RUN_CYCLE_H_
#define FERRULE_DRIVER_RUN_CYCLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_state.h"
#include "platform/platform.h"

namespace ferrule {

// The program: checks the command line (`args` are the arguments after the
// program name, options already removed), runs the title program, then one
// run after another while "Go Again?" is answered yes. Returns the exit
// code; every fault below unwinds to here. Every end that is not a normal
// end stores its one line for standard error (EndLine) in *error_message
// (when given); a normal end leaves it alone. `choices` are the command
// line's choices for the output files. `page_stack_size` is the store's page
// stack in pages, 0 for its default; tests make it small so that a run
// writes pages back as it goes, and the fuzzer because reserving the large
// default for each of thousands of runs costs more than the runs.
// `threads` is the threads on the record work (driver/record_loop.h); 1
// works on one record after another.
int RunCycle(Platform& host, const std::vector<std::string>& args,
             std::string* error_message = nullptr, const OutputChoices& choices = {},
             size_t page_stack_size = 0, int threads = 1);

// Whether the run's output extension selects one of the four formats (the
// output files are then made), and whether its input extension runs the
// record rules.
bool OutputSelected(const RunState& run);
bool RecordRulesRun(const RunState& run);

// Hours, minutes and seconds.
struct ClockTime {
  int hours = 0, minutes = 0, seconds = 0;
};

// Seconds since midnight of a time of day.
int SecondsOfDay(const DateTime& t);

// The time elapsed from `begin_seconds` (seconds since midnight) to `now`.
// A run that passes midnight is counted on into the next day, so every run
// shorter than a day shows its true length.
ClockTime ComputeElapsed(int begin_seconds, const DateTime& now);

// "hh:mm:ss" with each number right-aligned in 2 and padded with a blank.
std::string FormatClock(const ClockTime& t);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RUN_CYCLE_H_
