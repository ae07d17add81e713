#ifndef FERRULE_INPUT_FINISH_LOG_H_
#define FERRULE_INPUT_FINISH_LOG_H_

#include "core/run_state.h"

namespace ferrule {

// Ends a run's input: closes the input files and the exception log. A log
// with no exception in it (run.log_used off) is deleted, silently. A log
// that holds exceptions stays on disk; with a print queue there, the user is
// asked "Is your PRINTER ready ?" and on yes it is queued and announced as
// printing; without one, its name is shown with "  contains a list of
// exceptions". Afterwards no input file and no log is open. A failure to
// close or delete ends the program with the I/O error.
void FinishLog(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_INPUT_FINISH_LOG_H_
