#ifndef FERRULE_DRIVER_TITLE_PROGRAM_H_
#define FERRULE_DRIVER_TITLE_PROGRAM_H_

#include <string>

#include "driver/run_state.h"

namespace ferrule {

inline constexpr const char* kTitleProgram = "Title.EXE";
// Handed to the title program: the version and the product's title line.
inline constexpr const char* kTitleTail = "1.0 FERRULE Line Oriented File Translator";

// The title program's path: "Title.EXE" beside the program (unless the
// name holds a drive), whole.
std::string TitleProgramPath(RunState& run);

// Runs the title program once and waits for it; a missing one changes
// nothing.
void RunTitleProgram(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_TITLE_PROGRAM_H_
