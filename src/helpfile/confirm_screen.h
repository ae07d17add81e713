#ifndef FERRULE_HELPFILE_CONFIRM_SCREEN_H_
#define FERRULE_HELPFILE_CONFIRM_SCREEN_H_

#include "core/run_state.h"

namespace ferrule {

// The two confirmation pages that end the help file reading, in the main
// window. The first shows the field roles and index key fields and asks
// "HelpFile read Successfully ?"; the second shows the input file, the rule
// flags that are on ("I Will:") and, with UseIndexFile, the database, and
// asks "Is This OK?". Each question is the current error text when asked.
// Returns when both are accepted, the window blanked and the cursor at its
// top left. A No ends the program through the fatal box for the help file
// name, with " HelpFile Bad" after the first page and " Last Line HelpFile
// Bad" after the second; the current error number is left as it was.
void ConfirmHelpFile(RunState& run);

// The first page alone, rows 1 to 11 (no question).
void ShowRolePage(RunState& run);

// The second page alone, up to the question's row (no question).
void ShowRunPage(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_CONFIRM_SCREEN_H_
