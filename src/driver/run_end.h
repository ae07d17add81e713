#ifndef FERRULE_DRIVER_RUN_END_H_
#define FERRULE_DRIVER_RUN_END_H_

#include <string>

#include "core/run_state.h"
#include "platform/program_end.h"

namespace ferrule {

// How a run that ends early (the user's confirmed abort, a fatal box, a
// signal, an I/O error) still leaves its files finished. The run cycle
// calls these while the ProgramEnd unwinds; each step that fails adds what
// failed to end.message and the next step still runs; end.code stays the
// code of the end itself.

// While the output files are open: finishes them for the records they hold,
// as the normal end does (FinishOutputFiles: the DIF trailer, the true
// counts in the headers, a file without records erased). A file whose
// write failed takes nothing more, so after a full disk it keeps what
// reached the disk and has no trailer.
void FinishOutputAfterEnd(RunState& run, ProgramEnd& end);

// Every early end: closes the exception log (what was written stays on
// disk; it is neither deleted nor offered to the printer), the input files
// and then the used-records database (a clean close, every changed page
// written back). Files already closed are left alone.
void CloseFilesAfterEnd(RunState& run, ProgramEnd& end);

// Adds `line` ("ferrule: what failed") to the one line for standard error
// that `message` is: "ferrule: first; second". A line already in it is
// not added again.
void AddMessageLine(std::string& message, const std::string& line);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RUN_END_H_
