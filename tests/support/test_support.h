#ifndef FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_
#define FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/screen.h"
#include "platform/text_file.h"
#include "support/bytes_file.h"

namespace ferrule::testing {

// A fresh directory under the system's temp area, removed with its files at
// the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Whole-file helpers; ReadFile gives "<missing>" for a file that is not there.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);
bool FileThere(const std::string& path);

// Runs `step` and gives the exit code with which it ended the program
// (ProgramEnd), or -1 when it returned. A fault it raised is kept in *fault
// when given.
int EndCode(const std::function<void()>& step, Fault* fault = nullptr);

// Row `row` (1-17) of the main window (columns 20-59), trailing blanks cut:
// of the screen as code page 437 bytes, or of a screen snapshot as it was
// taken (UTF-8 lines).
std::string MainWindowRow(const Screen& screen, int row);
std::string MainWindowRow(std::string_view snapshot, int row);

// What every exception log begins with: ESC M, the log's name centred in a
// band of 80 double lines (code page 437), and an empty line.
std::string LogHead(std::string_view log_name);

// The lines of a file written with CR LF; a missing file ("<missing>") has
// none, and a last line without its line end is kept, marked, so that a
// comparison shows it.
std::vector<std::string> LinesOf(const std::string& text);

// A reader of `bytes` as a text file named `name`, held in memory: for
// stages that read a file a run has open, tested without a host.
std::unique_ptr<TextReader> ReaderOver(std::string_view bytes, std::string name = "REPORT.1");

// A report line with each text at its column (counted from 1).
std::string Columns(std::initializer_list<std::pair<int, std::string>> parts);

// Joins lines with CR LF after each, the way the program writes text files.
std::string CrLf(std::initializer_list<std::string_view> lines);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_
