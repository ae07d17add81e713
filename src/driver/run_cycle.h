#ifndef FERRULE_DRIVER_RUN_CYCLE_H_
#define FERRULE_DRIVER_RUN_CYCLE_H_

#include <string>
#include <vector>

#include "platform/platform.h"

namespace ferrule {

// The program: checks the command line (`args` are the arguments after the
// program name, options already removed), runs the title program, then one
// run after another while "Go Again?" is answered yes. Returns the exit
// code; every fault below unwinds to here.
int RunCycle(Platform& host, const std::vector<std::string>& args);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RUN_CYCLE_H_
