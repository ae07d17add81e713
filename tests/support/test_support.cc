/*
 * Builds test inputs as exact bytes, in memory or in a scratch directory, and turns files, screens
 * and program ends into plain strings and numbers that a test can compare. Input that cannot be
 * read comes back as a marker text such as "<missing>" or "<no row>", which then shows up in the
 * failed comparison. ReadFile and LinesOf share the "<missing>" marker, so it must change in both
 * together.
 */
#include "support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/dos_error.h"
#include "platform/fault.h"
#include "platform/program_end.h"

namespace ferrule::testing {

std::string Columns(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    // resize pads with blanks but also shortens, so parts must come in column order without
    // overlap. {1, "AB"}, {5, "C"} pads "AB" to 4 characters and puts C at column 5.
    line.resize(static_cast<size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

std::unique_ptr<TextReader> ReaderOver(std::string_view bytes, std::string name) {
  return std::make_unique<TextReader>(FileOver(bytes), std::move(name));
}

TempDir::TempDir() {
  // mkdtemp needs the six X at the end and overwrites them in place, hence the modifiable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "ferrule-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests make files read-only; give the rights back so removal works.
  for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  // Removing an entry needs write and search rights on the directory that holds it, so the top
  // directory gets them back too.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that exists but cannot be opened gives the marker too; an empty file gives "".
  if (!in) return "<missing>";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileThere(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

int EndCode(const std::function<void()>& step, Fault* fault) {
  try {
    step();
  } catch (const Fault& raised) {
    // *fault is written only here, so after a ProgramEnd or a plain return it keeps what the
    // caller put in it. Other exception types pass through to the test.
    if (fault) *fault = raised;
    return raised.code;
  } catch (const ProgramEnd& end) {
    return end.code;
  }
  return -1;
}

std::string MainWindowRow(const Screen& screen, int row) {
  // Window row 1 is screen row 2, and column 20 is index 19; 40 columns reach column 59.
  std::string text = screen.RowBytes(row + 1).substr(19, 40);
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is "".
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string MainWindowRow(std::string_view snapshot, int row) {
  size_t start = 0;
  // Skipping `row` line feeds lands one line below the top for row 1, the same offset as in the
  // Screen overload.
  for (int r = 0; r < row && start != std::string_view::npos; ++r) {
    start = snapshot.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return "<no row>";
  std::string_view line = snapshot.substr(start, snapshot.find('\n', start) - start);
  // substr throws when its start lies past the end, so a line that stops before the window counts
  // as blank.
  std::string text(line.size() > 19 ? line.substr(19, 40) : std::string_view());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string LogHead(std::string_view log_name) {
  const std::string title = " " + std::string(log_name) + " ";
  // A name of 8 makes a title of 10: 36 double lines on the left and 34 on the right, 80 in all.
  // The name may have at most 77 characters, or the count on the right would wrap below zero.
  const size_t left = (80 - title.size()) / 2 + 1;
  return std::string{'\x1b', 'M'} + std::string(left, '\xCD') + title +
         std::string(80 - left - title.size(), '\xCD') + "\r\n\r\n";
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  if (text == "<missing>") return lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A final CR LF ends the loop without adding an empty line: "A\r\n" gives one line,
    // "A\r\n\r\n" gives "A" and "".
    start = end + 2;
  }
  return lines;
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (auto line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace ferrule::testing
