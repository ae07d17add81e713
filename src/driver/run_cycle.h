#ifndef FERRULE_DRIVER_RUN_CYCLE_H_
#define FERRULE_DRIVER_RUN_CYCLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dupdb/store/store.h"
#include "platform/platform.h"

namespace ferrule {

// The program: checks the command line (`args` are the arguments after the
// program name, options already removed), runs the title program, then one
// run after another while "Go Again?" is answered yes. Returns the exit
// code; every fault below unwinds to here. When the end carries a line for
// standard error, it is stored in *error_message (when given).
// `page_stack_size` is the store's page stack; the fuzzer runs thousands of
// whole runs, and under the sanitizers reserving the program's large stack
// costs more than the run itself.
int RunCycle(Platform& host, const std::vector<std::string>& args,
             std::string* error_message = nullptr, size_t page_stack_size = kDefaultPageStack);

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
