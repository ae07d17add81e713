#ifndef FERRULE_TESTS_SUPPORT_HELPFILE_TEST_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_HELPFILE_TEST_FIXTURE_H_

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/run_state.h"
#include "helpfile/help_file.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/scripted_host.h"
#include "support/help_file_builder.h"
#include "support/test_support.h"

namespace ferrule {

// A scripted host that can pretend to stand in a DOS directory such as
// C:\WORK, and keeps a copy of the screen at every key wait and every pause,
// so that a test can look at what a question was asked over or what a
// traced step showed.
class HelpHost : public ScriptedHost {
 public:
  explicit HelpHost(std::string base_dir) : ScriptedHost(std::move(base_dir)) {}

  std::string CurrentDirectory() override {
    return current_directory.empty() ? ScriptedHost::CurrentDirectory() : current_directory;
  }
  int WaitKey(std::string_view question) override {
    screens_at_keys.push_back(screen());
    return ScriptedHost::WaitKey(question);
  }
  // Names in `read_only` open for reading only, as a read-only file does
  // for a user who is not the superuser.
  int OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    if (mode != OpenMode::kRead && read_only.count(std::string(name))) return 5;
    return ScriptedHost::OpenFile(name, mode, file);
  }
  void Pause(int ms) override {
    screens_at_pauses.push_back(screen());
    ScriptedHost::Pause(ms);
  }

  std::string current_directory;  // empty: the real base directory
  std::set<std::string> read_only;
  std::vector<Screen> screens_at_keys;
  std::vector<Screen> screens_at_pauses;
};

// Row `row` (1-17) of the main window as code page 437 bytes, trailing
// blanks cut.
inline std::string MainRow(const Screen& screen, int row) {
  std::string text = screen.RowBytes(row + 1).substr(19, 40);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A run in a fresh directory with the main window set, as the run cycle
// leaves it before the help file is read; argument 1 is REP.
struct HelpRun {
  HelpRun() : host(dir.path()), run(host) {
    run.args = {"REP"};
    SetMainWindow(host.screen());
  }

  // The help file described, one line per element, so that a test can
  // change or add single lines before writing it.
  static std::vector<std::string> Lines(const testing::HelpContents& help) {
    std::string text = testing::HelpFileText(help);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
  void WriteHelp(const std::vector<std::string>& lines, const std::string& name = "ORRIS.INI") {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    testing::WriteFile(dir.File(name), text);
  }
  void WriteHelp(const testing::HelpContents& help, const std::string& name = "ORRIS.INI") {
    WriteHelp(Lines(help), name);
  }

  // The exit code of `step`'s end; the fault it raised is kept in `fault`.
  int EndCode(const std::function<void()>& step) { return testing::EndCode(step, &fault); }

  std::string MainRowNow(int row) { return MainRow(host.screen(), row); }
  // The last line of the fatal box the raised fault asks for: the error
  // number and the error text, as the box's 35 columns show them.
  std::string BoxLastLine() const {
    std::string text = Cut(RightAligned(fault.number, 2) + fault.text, 35);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  testing::TempDir dir;
  HelpHost host;
  RunState run;
  Fault fault;  // the last fault a step raised
};

// Line numbers of the default fixture: one input file, so the key block is
// lines 14 to 19 and field i's block starts at line 14 + 6i.
inline constexpr int kFieldCountLine = 2;
inline constexpr int kOutputLine = 12;
inline int FieldLine(int field, int line_of_block) { return 14 + 6 * field + line_of_block - 1; }

// A whole help file reading in a HelpRun.
struct ReaderRun : HelpRun {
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

  // The help file described, with line `n` (from 1) replaced.
  static std::vector<std::string> With(const testing::HelpContents& help, int n, std::string text) {
    std::vector<std::string> lines = Lines(help);
    lines.at(static_cast<size_t>(n - 1)) = std::move(text);
    return lines;
  }
};

// Two fields, Name and Phone, on record line 1.
inline testing::HelpContents TwoFields() {
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 20, 'U'}, {"Phone", 1, 21, 10, 'H'}};
  return help;
}

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_HELPFILE_TEST_FIXTURE_H_
