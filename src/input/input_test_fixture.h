#ifndef FERRULE_INPUT_INPUT_TEST_FIXTURE_H_
#define FERRULE_INPUT_INPUT_TEST_FIXTURE_H_

#include <functional>
#include <string>
#include <string_view>

#include "core/run_state.h"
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

  static int EndCode(const std::function<void()>& step) { return testing::EndCode(step); }

  std::string MainRow(int row) { return testing::MainWindowRow(host.screen(), row); }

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
