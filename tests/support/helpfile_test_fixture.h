#ifndef FERRULE_TESTS_SUPPORT_HELPFILE_TEST_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_HELPFILE_TEST_FIXTURE_H_

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/settings.h"
#include "helpfile/help_file.h"
#include "helpfile/help_reading.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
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
  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    if (mode != OpenMode::kRead && read_only.count(std::string(name))) return Status(5);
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

// The last line of the fatal box `fault` asks for: the error number and the
// error text, as the box's 35 columns show them.
inline std::string BoxLastLine(const Fault& fault) {
  std::string text = Cut(RightAligned(fault.number, 2) + fault.text, 35);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// What a reading of the help file showed, one entry a report, in order:
// "reading", "title  X ", "trace", "key NAME", "number TEXT", "no output
// .XYZ", "ltx without blanks", "too many ORRIS.INI".
class ShownLines final : public HelpReadSink {
 public:
  void Reading() override { lines.push_back("reading"); }
  void Title(std::string_view title) override { lines.push_back("title " + std::string(title)); }
  void TracePause() override { lines.push_back("trace"); }
  void KeyName(std::string_view name) override { lines.push_back("key " + std::string(name)); }
  void KeywordNumber(std::string_view text) override {
    lines.push_back("number " + std::string(text));
  }
  void NoOutput(std::string_view ext) override { lines.push_back("no output " + std::string(ext)); }
  void LtxWithoutBlanks() override { lines.push_back("ltx without blanks"); }
  void TooMany(std::string_view name) override { lines.push_back("too many " + std::string(name)); }

  std::vector<std::string> lines;
};

// The parts a reading of the help file works on, as plain values: no host,
// no run.
struct ReadingParts {
  explicit ReadingParts(std::string name = "ORRIS.INI") : help_name(std::move(name)) {}
  ReadingParts(const ReadingParts&) = delete;
  ReadingParts& operator=(const ReadingParts&) = delete;

  // The exit code of `step`'s end; the fault it raised is kept in `fault`.
  int EndCode(const std::function<void()>& step) { return testing::EndCode(step, &fault); }
  std::string BoxLastLine() const { return ferrule::BoxLastLine(fault); }

  std::string help_name;
  HelpSettings settings;
  ConsoleError error;
  ShownLines shown;
  int line = 0;  // the help-line counter
  HelpReading reading{settings, error, shown, help_name, line};
  Fault fault;  // the last fault a step raised
};

// A fresh directory with a scripted host in it, the main window set as the
// run cycle leaves it before the help file is read.
struct HelpDir {
  HelpDir() : host(dir.path()) { SetMainWindow(host.screen()); }

  // The help file described, one line per element, so that a test can
  // change or add single lines before writing it.
  static std::vector<std::string> Lines(const testing::HelpContents& help) {
    std::string text = testing::HelpFileText(help);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
  // The help file described, with line `n` (from 1) replaced.
  static std::vector<std::string> With(const testing::HelpContents& help, int n, std::string text) {
    std::vector<std::string> lines = Lines(help);
    lines.at(static_cast<size_t>(n - 1)) = std::move(text);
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
  std::string BoxLastLine() const { return ferrule::BoxLastLine(fault); }

  testing::TempDir dir;
  HelpHost host;
  Fault fault;  // the last fault a step raised
};

// A stage that talks to the user (the file selection, the confirmation
// pages) with the settings and the current error it works on.
struct HelpRun : HelpDir {
  HelpSettings settings;
  ConsoleError error;
};

// The help file reading alone (helpfile's ReadHelpSettings), in a fresh
// directory: its parts as values, what it showed as a list.
struct SettingsRun : HelpDir {
  // Reads `lines` as ORRIS.INI; the exit code, or -1 when the reading
  // returned.
  int Read(const std::vector<std::string>& lines) {
    WriteHelp(lines);
    return EndCode([&] { ReadHelpSettings(host, parts.reading, &notes); });
  }
  int Read(const testing::HelpContents& help) { return Read(Lines(help)); }

  ReadingParts parts;
  HelpFileNotes notes;
};

// Line numbers of the default fixture: one input file, so the key block is
// lines 14 to 19 and field i's block starts at line 14 + 6i.
inline constexpr int kFieldCountLine = 2;
inline constexpr int kOutputLine = 12;
inline int FieldLine(int field, int line_of_block) { return 14 + 6 * field + line_of_block - 1; }

// Two fields, Name and Phone, on record line 1.
inline testing::HelpContents TwoFields() {
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 20, 'U'}, {"Phone", 1, 21, 10, 'H'}};
  return help;
}

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_HELPFILE_TEST_FIXTURE_H_
