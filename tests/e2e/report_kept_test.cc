// The printed report is the one copy of a dealership's listings until the
// split has written them all: it is deleted only after a split that found
// every listing, and whatever cannot be read as a report is refused, never
// taken for a report that was split before.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

void CopyExample(const std::string& to_dir) {
  const std::string examples = testing::SourceDir() + "/examples";
  for (const char* name : {"DEALER.TXT", "ORRIS.INI"})
    fs::copy_file(examples + "/" + name, to_dir + "/" + name, fs::copy_options::overwrite_existing);
}

// The bundled report with byte 26 (DOS's end of text) at column 21 of line 31.
std::string ReportWithCtrlZ(const std::string& report) {
  size_t at = 0;
  for (int line = 1; line < 31; ++line) at = report.find('\n', at) + 1;
  std::string cut = report;
  cut[at + 20] = '\x1A';
  return cut;
}

TEST(ReportKeptTest, CtrlZInsideTheReportKeepsIt) {
  testing::TempDir dir;
  CopyExample(dir.path());
  const std::string report = ReportWithCtrlZ(testing::ReadFile(dir.File("DEALER.TXT")));
  testing::WriteFile(dir.File("DEALER.TXT"), report);
  const testing::BinaryResult r =
      testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "DEALER"});
  EXPECT_EQ(255, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("ferrule: DEALER.TXT: the report ends at line 31 after 1 of 3 listings; it "
                       "is kept, and the numbered line files are incomplete (exit 255)"))
      << r.err;
  EXPECT_EQ(report, testing::ReadFile(dir.File("DEALER.TXT")));
  EXPECT_FALSE(testing::FileThere(dir.File("DEALER.DIF")));
}

// The bundled report up to line `last` (its line end included).
std::string FirstLines(const std::string& report, int last) {
  size_t at = 0;
  for (int line = 0; line < last; ++line) at = report.find('\n', at) + 1;
  return report.substr(0, at);
}

// A Ctrl+Z in the last listing (lines 142-201; the marker on line 202 ends
// it) ends the split there; lines after it would be lost with the report,
// so it is kept unless no more than line ends, blanks and Ctrl+Z bytes
// follow. After the marker nothing is read, Ctrl+Z or not.
TEST(ReportKeptTest, CtrlZInTheLastListingKeepsTheReportWhenTextFollows) {
  const std::string bundled = testing::ReadFile(testing::SourceDir() + "/examples/DEALER.TXT");
  const std::string z = "\x1A";
  std::string mid_line = bundled;
  mid_line[FirstLines(bundled, 169).size() + 20] = z[0];
  struct Case {
    const char* name;
    std::string report;
    bool kept;
  } kCases[] = {
      {"text after it", mid_line, true},
      {"a line after it", FirstLines(bundled, 201) + z + "LATE LINE\r\n", true},
      {"only line ends, blanks and Ctrl+Z after it",
       FirstLines(bundled, 201) + z + "\r\n \t\r\n" + z + z, false},
      {"after the closing marker", FirstLines(bundled, 202) + z + "TRAILER\r\n", false},
  };
  testing::TempDir whole;
  CopyExample(whole.path());
  ASSERT_EQ(0,
            testing::RunFerrule(whole.path(), {"--no-wait", "--keys", "YY", "DEALER"}).exit_code);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    CopyExample(dir.path());
    testing::WriteFile(dir.File("DEALER.TXT"), c.report);
    const testing::BinaryResult r =
        testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "DEALER"});
    if (c.kept) {
      EXPECT_EQ(255, r.exit_code) << r.err;
      EXPECT_EQ("ferrule: DEALER.TXT: the report ends at line " +
                    std::string(c.report == mid_line ? "170" : "201") +
                    " at a Ctrl+Z inside the last listing, with text after it; it is kept, and the "
                    "numbered line files are incomplete (exit 255)\n",
                r.err);
      EXPECT_EQ(c.report, testing::ReadFile(dir.File("DEALER.TXT")));
      EXPECT_FALSE(testing::FileThere(dir.File("DEALER.DIF")));
    } else {
      EXPECT_EQ(0, r.exit_code) << r.err;
      EXPECT_FALSE(testing::FileThere(dir.File("DEALER.TXT")));
      for (const char* name : {"DEALER.3", "DEALER.DIF"})
        EXPECT_EQ(testing::ReadFile(whole.File(name)), testing::ReadFile(dir.File(name))) << name;
    }
  }
}

TEST(ReportKeptTest, AReportThatIsNotARegularFileIsRefused) {
  for (const char* kind : {"a FIFO", "a directory"}) {
    testing::TempDir dir;
    CopyExample(dir.path());
    fs::remove(dir.File("DEALER.TXT"));
    if (std::string(kind) == "a FIFO")
      ASSERT_EQ(0, ::mkfifo(dir.File("DEALER.TXT").c_str(), 0644));
    else
      fs::create_directory(dir.File("DEALER.TXT"));
    // A Y more than the pages: it would answer " Does not Exist, Already split ?".
    const testing::BinaryResult r =
        testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YYY", "DEALER"});
    EXPECT_EQ(5, r.exit_code) << kind << ": " << r.err;
    EXPECT_EQ("ferrule: DEALER.TXT: " + std::string(kind) + ", not a regular file (exit 5)\n",
              r.err);
  }
}

// Root may write any file, so the report is made read-only for nobody.
TEST(ReportKeptTest, AReadOnlyReportIsSplit) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  testing::TempDir top;
  const std::string dir = top.File("work");
  fs::create_directory(dir);
  CopyExample(dir);
  ASSERT_EQ(0, ::chmod(top.path().c_str(), 0755));
  ASSERT_EQ(0, ::chmod(dir.c_str(), 0755));
  ASSERT_EQ(0, ::chmod((dir + "/DEALER.TXT").c_str(), 0444));
  ASSERT_EQ(0, ::chmod((dir + "/ORRIS.INI").c_str(), 0444));
  ASSERT_EQ(0, ::chown(dir.c_str(), 65534, 65534));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(120);
    const std::string bin = testing::FerruleBinary();
    const char* argv[] = {bin.c_str(), "--print-queue", "none", "--no-wait", "--keys",
                          "YY",        "DEALER",        nullptr};
    std::vector<std::string> env_s = testing::BinaryEnvironment();
    std::vector<char*> env;
    for (std::string& e : env_s) env.push_back(e.data());
    env.push_back(nullptr);
    ::execve(bin.c_str(), const_cast<char* const*>(argv), env.data());
    ::_exit(121);
  }
  int status = 0;
  ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
  if (WIFEXITED(status) && WEXITSTATUS(status) == 121)
    GTEST_SKIP() << "nobody cannot run " << testing::FerruleBinary();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(testing::FileThere(dir + "/DEALER.TXT"));
  EXPECT_TRUE(testing::FileThere(dir + "/DEALER.3"));
  EXPECT_TRUE(testing::FileThere(dir + "/DEALER.DIF"));
}

TEST(ReportKeptTest, AFullStopInTheDirectoryIsNoExtension) {
  for (const std::string arg : {"my.reports/DEALER", "my.reports/DEALER.TXT", "./DEALER"}) {
    SCOPED_TRACE(arg);
    testing::TempDir top;
    const std::string sub = arg[0] == '.' ? top.path() : top.File("my.reports");
    fs::create_directories(sub);
    CopyExample(sub);
    if (sub != top.path()) fs::copy_file(sub + "/ORRIS.INI", top.File("ORRIS.INI"));
    const testing::BinaryResult r =
        testing::RunFerrule(top.path(), {"--no-wait", "--keys", "YY", arg});
    EXPECT_EQ(0, r.exit_code) << r.err;
    for (const char* name : {"DEALER.1", "DEALER.2", "DEALER.3", "DEALER.DIF"})
      EXPECT_TRUE(testing::FileThere(sub + "/" + name)) << name;
    for (const char* name : {"my.TXT", "my.1", "my.DIF", ".1", ".DIF"})
      EXPECT_FALSE(testing::FileThere(top.File(name))) << name;
  }
}

}  // namespace
}  // namespace ferrule
