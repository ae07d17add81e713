#ifndef FERRULE_INPUT_INPUT_TEST_FIXTURE_H_
#define FERRULE_INPUT_INPUT_TEST_FIXTURE_H_

#include <functional>
#include <string>
#include <string_view>

#include "driver/run_state.h"
#include "platform/program_end.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {

// A run over the base name REPORT in a fresh directory, with the main
// window set the way the run cycle leaves it. Tests with a table of cases
// make one per case.
struct InputRun {
  InputRun() : host(dir.path()), run(host) {
    run.base_name = "REPORT";
    run.input_name = "REPORT";
    host.screen().Window(20, 2, 59, 18);
  }

  void Put(const std::string& name, std::string_view bytes) {
    testing::WriteFile(dir.File(name), bytes);
  }
  std::string Get(const std::string& name) const { return testing::ReadFile(dir.File(name)); }
  bool There(const std::string& name) const { return testing::FileThere(dir.File(name)); }

  // Runs `step` and gives the exit code with which it ended the program,
  // or -1 when it returned.
  static int EndCode(const std::function<void()>& step) {
    try {
      step();
    } catch (const ProgramEnd& end) {
      return end.code;
    }
    return -1;
  }

  // Row `row` (1-17) of the main window as code page 437 bytes, trailing
  // blanks cut.
  std::string MainRow(int row) {
    std::string text = host.screen().RowBytes(row + 1).substr(19, 40);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // True when the screen shot taken by the fatal box holds `text`.
  bool BoxShows(std::string_view text) const {
    return host.LastSnapshot().find(text) != std::string::npos;
  }

  testing::TempDir dir;
  ScriptedHost host;
  RunState run;
};

}  // namespace ferrule

#endif  // FERRULE_INPUT_INPUT_TEST_FIXTURE_H_
