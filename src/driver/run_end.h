#ifndef FERRULE_DRIVER_RUN_END_H_
#define FERRULE_DRIVER_RUN_END_H_

#include <string>

#include "driver/run_state.h"
#include "dupdb/used_database.h"
#include "platform/fault.h"
#include "platform/program_end.h"

namespace ferrule {

// How a run that ends early (the user's confirmed abort, a fault a stage
// raised, a signal, an I/O error) still leaves its files finished, and the
// one place where a fault is shown. Each step that fails adds what failed to
// the end's message and the next step still runs; the code stays the code
// of the end itself, unless the database's close before a fatal box fails.
//
// The order, whatever ended the run:
//  1. A fatal-box fault with UseIndexFile: the log's lines are flushed to
//     the disk (before the database's pages, which may fill it), then the
//     used-records database is closed. A store fault there is shown in
//     place of the box and becomes the end; any other end there becomes
//     the end unshown.
//  2. The fault's report (ShowFault): the fatal box, or the keyed store's
//     box with KSTORE.ERR.
//  3. When the end came while the output files were being written
//     (`output_open`): they are finished for the records they hold, as the
//     normal end does (FinishOutputFiles: the DIF trailer, the true counts
//     in the headers, a file without records erased). A file whose write
//     failed takes nothing more, so after a full disk it keeps what reached
//     the disk and has no trailer; one the finish could not erase goes when
//     it got no record or the disk took nothing of it.
//  4. The exception log is closed (what was written stays on disk; it is
//     neither deleted nor offered to the printer), then the input files,
//     then the used-records database (a clean close, every changed page
//     written back; a store fault in that close is shown there). Files
//     already closed are left alone.
// Returns the end the program takes.
ProgramEnd EndEarly(RunState& run, UsedDatabase& db, const ProgramEnd& early, const Fault* fault,
                    bool output_open);

// Adds `line` ("ferrule: what failed") to the one line for standard error
// that `message` is: "ferrule: first; second". A line already in it is
// not added again.
void AddMessageLine(std::string& message, const std::string& line);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RUN_END_H_
