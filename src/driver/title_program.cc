/*
 * Resolves the title program's path anew at each call and has the host run it; a name without a
 * colon gets the program's directory in front.
 */
#include "driver/title_program.h"

#include "driver/run_console.h"
#include "helpfile/file_names.h"

namespace ferrule {

std::string TitleProgramPath(RunState& run) {
  std::string path = kTitleProgram;
  if (path.find(':') == std::string::npos)
    path = DirectoryOf(run.host.ProgramPath(), run.host.CurrentDirectory()) + path;
  return path;
}

void RunTitleProgram(RunState& run) { run.host.RunProgram(TitleProgramPath(run), kTitleTail); }

}  // namespace ferrule
