#ifndef FERRULE_TESTS_SUPPORT_HELP_STEPS_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_HELP_STEPS_FIXTURE_H_

#include <string>
#include <string_view>
#include <vector>

#include "driver/help_steps.h"
#include "driver/run_state.h"
#include "support/helpfile_test_fixture.h"

namespace ferrule {

// A whole help file reading as the run cycle makes it (the driver's
// ReadHelpFile on a run record), in a fresh directory; argument 1 is REP.
struct ReaderRun : HelpDir {
  ReaderRun() : run(host) { run.args = {"REP"}; }

  // Reads `lines` as ORRIS.INI, answering the pages with `keys`; the exit
  // code, or -1 when the reading returned.
  int Read(const std::vector<std::string>& lines, std::string_view keys = "YY") {
    WriteHelp(lines);
    host.keys = keys;
    return EndCode([&] { ReadHelpFile(run); });
  }
  int Read(const testing::HelpContents& help, std::string_view keys = "YY") {
    return Read(Lines(help), keys);
  }

  RunState run;
};

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_HELP_STEPS_FIXTURE_H_
