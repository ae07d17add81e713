// The real binary ended from outside in the middle of its record loop, with
// and without a terminal: SIGTERM, SIGHUP and SIGINT end it the way a
// confirmed abort does. Its DIF is finished for the records it holds (byte
// for byte, and it imports), the log is closed, the used-records database
// is sound, the terminal is back in its normal mode, and the process ends
// by the signal it was sent.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/help_file_builder.h"
#include "support/pseudo_terminal.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::PseudoTerminal;

constexpr int kRecords = 200000;
// The rows of a spreadsheet's sheet.
constexpr int kSheetRows = 65536;
constexpr int kTimeoutMs = 120000;

std::string Id(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "C%07d", i);
  return buf;
}

std::string Vin(int i) { return "V" + Id(i).substr(1); }

// The finished DIF of the first `n` records of the report. Its header was
// written with the expected count, 200000, and the count of the records
// written then put in its place, padded with blanks to the same room.
std::string FinishedDif(int n) {
  std::string count = std::to_string(n);
  count.resize(std::to_string(kRecords).size(), ' ');
  std::string text = "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2   \r\n\"\"\r\nTUPLES\r\n0," + count +
                     "\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n";
  for (int i = 0; i < n; ++i)
    text += "-1,0\r\nBOT\r\n1,0\r\n\"" + Id(i) + "\"\r\n1,0\r\n\"" + Vin(i) + "\"\r\n";
  return text + "-1,0\r\nEOD\r\n";
}

uint64_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

class SignalEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::HelpContents help;
    help.fields = {{"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 9, 8, 'T'}};
    help.use_index = "TRUE";
    help.index_count = 3;
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    std::string report;
    report.reserve(kRecords * 18);
    for (int i = 0; i < kRecords; ++i) report += Id(i) + Vin(i) + "\r\n";
    testing::WriteFile(dir.File("REP.DAT"), report);
  }

  // Waits until the record loop has written its first block of output, then
  // sends `sig`; `pty` (when given) is drained meanwhile, as a terminal
  // would show what the program draws.
  testing::BinaryResult EndWith(testing::RunningFerrule& run, int sig, PseudoTerminal* pty,
                                std::string* drawn) {
    for (int waited = 0; SizeOf(dir.File("REP.DIF")) < 64 * 1024 && waited < kTimeoutMs;
         waited += 10) {
      if (pty) *drawn += pty->DrainAvailable();
      EXPECT_FALSE(run.Ended()) << "the run ended before the signal";
      ::usleep(10000);
    }
    if (sig != 0) run.Signal(sig);
    for (int waited = 0; pty && !run.Ended() && waited < kTimeoutMs; waited += 10)
      *drawn += pty->DrainAvailable();
    return run.Wait(kTimeoutMs);
  }

  // The files after an end at the record the standard-error line names.
  void ExpectFinished(const testing::BinaryResult& r, const std::string& what) {
    const std::string marker = " record ";
    size_t at = r.err.find(marker);
    ASSERT_NE(std::string::npos, at) << what << ": " << r.err;
    const int n = std::stoi(r.err.substr(at + marker.size()));
    ASSERT_GT(n, 0) << what;
    ASSERT_LT(n, kRecords) << what << ": the signal came after the loop";
    EXPECT_TRUE(testing::ReadFile(dir.File("REP.DIF")) == FinishedDif(n))
        << what << ": REP.DIF is not the finished file of " << n << " records";
    EXPECT_EQ(testing::LogHead("REP.LOG"), testing::ReadFile(dir.File("REP.LOG"))) << what;
    testing::BinaryResult check = testing::RunFerrule(dir.path(), {"--check-db", "HAVEUSED"});
    EXPECT_EQ(0, check.exit_code) << what << "\n" << check.out << check.err;
    EXPECT_EQ(91u * (n + 1), SizeOf(dir.File("HAVEUSED.DBT"))) << what;
    // A spreadsheet opens it with one row a record.
    if (::access("/usr/bin/ssconvert", X_OK) == 0) {
      const std::string cmd =
          "cd '" + dir.path() + "' && ssconvert REP.DIF REP.csv >/dev/null 2>&1";
      ASSERT_EQ(0, std::system(cmd.c_str())) << what;
      std::string csv = testing::ReadFile(dir.File("REP.csv"));
      // Its sheet holds 65,536 rows: a run that got further before the end
      // came shows the records up to there.
      const int rows = std::min(n, kSheetRows);
      EXPECT_EQ(static_cast<size_t>(rows),
                static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')))
          << what;
      EXPECT_TRUE(csv.ends_with(Id(rows - 1) + "," + Vin(rows - 1) + "\n")) << what;
    }
  }

  testing::TempDir dir;
};

struct SignalCase {
  int sig;
  const char* name;
};
constexpr SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

TEST_F(SignalEndTest, SignalWithoutTerminalFinishesTheFiles) {
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"REP.DIF", "REP.LOG", "REP.csv", "HAVEUSED.DBT", "HAVEUSED.IX1",
                          "HAVEUSED.IX2", "HAVEUSED.IX3"})
      std::remove(dir.File(f).c_str());
    testing::RunningFerrule run(dir.path(), {"--no-wait", "--keys", "YYN", "REP"});
    testing::BinaryResult r = EndWith(run, c.sig, nullptr, nullptr);
    EXPECT_EQ(128 + c.sig, r.exit_code) << r.err;  // ended by the signal itself
    EXPECT_NE(std::string::npos,
              r.err.find(std::string("ferrule: ended by ") + c.name + " after record"))
        << r.err;
    EXPECT_NE(std::string::npos, r.err.find("(exit " + std::to_string(128 + c.sig) + ")")) << r.err;
    ExpectFinished(r, c.name);
  }
}

TEST_F(SignalEndTest, SignalOnATerminalFinishesTheFilesAndRestoresTheTerminal) {
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"REP.DIF", "REP.LOG", "REP.csv", "HAVEUSED.DBT", "HAVEUSED.IX1",
                          "HAVEUSED.IX2", "HAVEUSED.IX3"})
      std::remove(dir.File(f).c_str());
    PseudoTerminal pty;
    testing::RunningFerrule run(dir.path(), {"--no-wait", "--keys", "YYN", "REP"}, pty.slave(),
                                pty.slave());
    std::string drawn;
    testing::BinaryResult r = EndWith(run, c.sig, &pty, &drawn);
    EXPECT_EQ(128 + c.sig, r.exit_code) << r.err;
    EXPECT_TRUE(pty.Canonical()) << "terminal modes back";
    EXPECT_NE(std::string::npos, drawn.find("\x1b[?25h")) << "cursor shown again";
    ExpectFinished(r, c.name);
  }
}

// The user's own end on the terminal: Escape, then yes.
TEST_F(SignalEndTest, ConfirmedAbortOnATerminalFinishesTheFiles) {
  PseudoTerminal pty;
  testing::RunningFerrule run(dir.path(), {"--no-wait", "--keys", "YYN", "REP"}, pty.slave(),
                              pty.slave());
  std::string drawn;
  for (int waited = 0; SizeOf(dir.File("REP.DIF")) < 64 * 1024 && waited < kTimeoutMs;
       waited += 10) {
    drawn += pty.DrainAvailable();
    ::usleep(10000);
  }
  pty.Type("\x1b");
  // The Escape alone first: a key right behind it would make it Alt+key.
  for (int waited = 0; drawn.find("Sure!!") == std::string::npos && waited < kTimeoutMs;
       waited += 10) {
    drawn += pty.DrainAvailable();
    ::usleep(10000);
  }
  pty.Type("y");
  testing::BinaryResult r = EndWith(run, 0, &pty, &drawn);
  EXPECT_NE(0, r.exit_code);
  EXPECT_NE(std::string::npos, r.err.find("ended by the user at record")) << r.err;
  EXPECT_TRUE(pty.Canonical());
  ExpectFinished(r, "abort");
}

}  // namespace
}  // namespace ferrule
