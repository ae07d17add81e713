#ifndef FERRULE_DRIVER_HELP_STEPS_H_
#define FERRULE_DRIVER_HELP_STEPS_H_

// The help file's stage as the driver calls it: each step hands the stage
// the parts of the run it uses and puts what the stage found back into the
// run. The stage itself never sees the run.

#include "driver/run_state.h"
#include "helpfile/help_file.h"

namespace ferrule {

// Reads the help file of a run and lets the user confirm it, in this
// order: ReadHelpSettings, DetermineBaseName, then the two confirmation
// pages (helpfile/confirm_screen.h). Returns only when the user has
// accepted both; the main window is then blank and the cursor at its top
// left. Every fault and every refusal ends the program.
// REQUIRES: the main window is the current window.
void ReadHelpFile(RunState& run);

// The reading up to and including the line pattern section, with the same
// refusals and texts, drawn on the run's screen (driver/help_screen.h): the
// normal colour, the help file name (run.help_name: argument 2 or the
// previous run's, maybe chosen by letter), the settings, the help-line
// counter (run.help_line, kept also when the reading ends the program),
// and the record's field values and keys emptied. No base name, no
// confirmation pages. Fills *notes when given.
void ReadHelpSettings(RunState& run, HelpFileNotes* notes = nullptr);

// The base name, the input name and the go-again flag from argument 1
// (helpfile/file_names.h), into the run.
void DetermineBaseName(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_HELP_STEPS_H_
