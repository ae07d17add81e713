// The example's log printed through this machine's own print queue, when
// its default printer is a cups-pdf PDF printer (.ci/print_queue sets one
// up). Skipped without one; with FERRULE_REAL_PRINT_QUEUE=required in the
// environment it fails instead, so that CI cannot pass it by skipping.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/print_queue.h"
#include "platform/process.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLpstat = "/usr/bin/lpstat";
constexpr const char* kPdfToText = "/usr/bin/pdftotext";
constexpr int kClientTimeoutMs = 10000;
// The job passes the text filter and the PDF writer: a few seconds.
constexpr auto kPdfWait = std::chrono::seconds(60);

// The default destination when it is a cups-pdf printer, else "".
std::string DefaultPdfPrinter() {
  if (!fs::exists(kLpstat)) return "";
  CapturedRun d = RunCaptured({kLpstat, "-d"}, kClientTimeoutMs);
  std::string name = d.succeeded ? DefaultDestinationOf(d.output) : "";
  if (name.empty()) return "";
  CapturedRun v = RunCaptured({kLpstat, "-v", name}, kClientTimeoutMs);
  return v.succeeded && v.output.find(": cups-pdf:/") != std::string::npos ? name : "";
}

// Where cups-pdf may put this user's PDFs: its defaults, and the Out and
// AnonDirName directories of its configuration with ${HOME} filled in.
std::vector<std::string> PdfDirs() {
  const passwd* pw = ::getpwuid(::getuid());
  const std::string home = pw ? pw->pw_dir : "/nonexistent";
  std::vector<std::string> dirs = {home + "/PDF", "/var/spool/cups-pdf/ANONYMOUS"};
  std::ifstream conf("/etc/cups/cups-pdf.conf");
  for (std::string line; std::getline(conf, line);) {
    std::istringstream words(line);
    std::string key, value;
    words >> key >> value;
    if (key != "Out" && key != "AnonDirName") continue;
    if (size_t at = value.find("${HOME}"); at != std::string::npos) value.replace(at, 7, home);
    dirs.push_back(value);
  }
  return dirs;
}

std::set<std::string> PdfsIn(const std::vector<std::string>& dirs) {
  std::set<std::string> pdfs;
  for (const std::string& dir : dirs) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".pdf") pdfs.insert(it->path().string());
  }
  return pdfs;
}

// The first line of text on the PDF's first page, "" while the PDF cannot
// be read yet (it may still be being written).
std::string FirstLineOf(const std::string& pdf, const std::string& text_path) {
  if (!RunCaptured({kPdfToText, "-q", "-layout", "-l", "1", pdf, text_path}, kClientTimeoutMs)
           .succeeded)
    return "";
  std::istringstream text(testing::ReadFile(text_path));
  for (std::string line; std::getline(text, line);)
    if (line.find_first_not_of(" \f") != std::string::npos) return line;
  return "";
}

std::u32string CodePointsOf(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The log's title line as printed: 35 frame characters, " ", the log's name,
// " ", 33 frame characters. The text filter gives its font no Unicode names,
// so the PDF's text can say neither which glyph the frame is nor quite
// which letters the name has (the PDF writer may merge some); it does show
// whether the frame is there, which a log sent in code page 437 loses.
bool IsFramedTitle(const std::string& line_utf8) {
  std::u32string line = CodePointsOf(line_utf8);
  while (!line.empty() && line.back() == U' ') line.pop_back();
  const size_t left = 35, right = 33;
  if (line.size() < left + 3 + right) return false;
  const char32_t frame = line[0];
  const std::u32string title = line.substr(left + 1, line.size() - left - right - 2);
  return frame != U' ' && line.substr(0, left) == std::u32string(left, frame) &&
         line.substr(line.size() - right) == std::u32string(right, frame) && line[left] == U' ' &&
         line[line.size() - right - 1] == U' ' &&
         title.find_first_of(std::u32string{U' ', frame}) == std::u32string::npos;
}

TEST(RealPrintQueueTest, ExampleLogIsPrintedWithItsFrame) {
  const char* want = std::getenv("FERRULE_REAL_PRINT_QUEUE");
  const bool required = want && std::string(want) == "required";
  std::string why;
  if (DefaultPdfPrinter().empty()) {
    why = "the default printer is no cups-pdf printer (.ci/print_queue sets one up)";
  } else if (!fs::exists(kPdfToText)) {
    why = std::string("no ") + kPdfToText;
  }
  if (!why.empty()) {
    if (required) FAIL() << why;
    GTEST_SKIP() << why;
  }

  testing::TempDir dir;
  for (const char* f : {"DEALER.TXT", "ORRIS.INI"})
    fs::copy_file(testing::SourceDir() + "/examples/" + f, dir.File(f));
  const std::vector<std::string> pdf_dirs = PdfDirs();
  const std::set<std::string> before = PdfsIn(pdf_dirs);
  // The two confirmation pages, then "Is your PRINTER ready ?".
  testing::BinaryResult r = testing::RunFerrule(
      dir.path(), {"--no-wait", "--keys", "YYY", "DEALER"}, {}, PrintQueue::kClientDir);
  ASSERT_EQ(0, r.exit_code) << r.err;
  ASSERT_NE(std::string::npos, r.out.find("DEALER.LOG is printing")) << r.out;

  std::string pdf, first_line;
  for (auto end = std::chrono::steady_clock::now() + kPdfWait;
       pdf.empty() && std::chrono::steady_clock::now() < end;) {
    for (const std::string& p : PdfsIn(pdf_dirs)) {
      if (before.count(p)) continue;
      first_line = FirstLineOf(p, dir.File("page1.txt"));
      if (!first_line.empty()) pdf = p;
    }
    if (pdf.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_FALSE(pdf.empty()) << "no new PDF within " << kPdfWait.count() << " s in "
                            << ::testing::PrintToString(pdf_dirs);
  fs::remove(pdf);
  EXPECT_TRUE(IsFramedTitle(first_line)) << first_line;
}

}  // namespace
}  // namespace ferrule
