#ifndef FERRULE_TESTS_SUPPORT_INPUT_TEST_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_INPUT_TEST_FIXTURE_H_

#include <functional>
#include <string>
#include <string_view>

#include "core/run_state.h"
#include "platform/fault.h"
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

  // The exit code of `step`'s end; the fault it raised is kept in `fault`.
  int EndCode(const std::function<void()>& step) { return testing::EndCode(step, &fault); }

  std::string MainRow(int row) { return testing::MainWindowRow(host.screen(), row); }

  // True when the raised fault asks for the fatal box showing `text`, in
  // the file name or the error text.
  bool BoxShows(std::string_view text) const {
    return fault.report == FaultReport::kFatalBox && (fault.file.find(text) != std::string::npos ||
                                                      fault.text.find(text) != std::string::npos);
  }

  testing::TempDir dir;
  ScriptedHost host;
  RunState run;
  Fault fault;  // the last fault a step raised
};

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_INPUT_TEST_FIXTURE_H_
