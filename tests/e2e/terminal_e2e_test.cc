// End-to-end: the screen as a user at a terminal sees it, on the real
// binary.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pseudo_terminal.h"
#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::RunFerrule;

// Row `row` (1 to 25) of a snapshot.
std::string RowOf(const std::string& snapshot, int row) {
  size_t start = 0;
  for (int r = 1; r < row; ++r) start = snapshot.find('\n', start) + 1;
  return snapshot.substr(start, snapshot.find('\n', start) - start);
}

// The first snapshot of a --screens file that holds `text`.
std::string SnapshotWith(const std::string& screens, const std::string& text) {
  for (const std::string& s : testing::Snapshots(screens))
    if (s.find(text) != std::string::npos) return s;
  return {};
}

// In a 60x20 terminal the screen is not drawn: each confirmation page is
// written as text on standard error before its question.
TEST(TerminalE2eTest, SmallTerminalShowsThePageBeforeAskingForIt) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Customer", 1, 1, 10, 'T'}};
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"a"}));
  testing::PseudoTerminal tty;
  tty.Resize(60, 20);
  testing::RunningFerrule run(dir.path(), {"--no-wait", "REP"}, tty.slave(), tty.slave());
  for (int waited = 0; !tty.Raw() && !run.Ended() && waited < 20000; waited += 10)
    ::usleep(10 * 1000);
  tty.Type("YY");
  const testing::BinaryResult r = run.Wait(20000);
  ASSERT_EQ(0, r.exit_code) << r.err;
  const size_t page = r.err.find("SlsPer...:");
  const size_t question = r.err.find("ferrule: waiting for a key: ");
  ASSERT_NE(std::string::npos, page) << r.err;
  EXPECT_LT(page, question) << r.err;
  // Every line of it fits the terminal.
  for (size_t start = 0, end; start < r.err.size(); start = end + 1) {
    end = r.err.find('\n', start);
    if (r.err.compare(start, 9, "ferrule: ") == 0) continue;
    EXPECT_LE(end - start, 60u) << r.err.substr(start, end - start);
  }
}

// 300,000 records, every second one a possible duplicate (its deal number
// seen before): the counters of any size stay on the progress row.
TEST(TerminalE2eTest, ProgressCountersOfAnySizeStayOnTheirRow) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {
      {"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 9, 8, 'T'}, {"@Deal# 3|3", 1, 17, 8, 'T'}};
  help.output_ext = ".ASC";
  help.dups = "TRUE";
  help.use_index = "TRUE";
  help.index_count = 3;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  std::string report;
  char line[40];
  for (int i = 0; i < 300000; ++i) {
    std::snprintf(line, sizeof line, "C%07dV%07dD%07d\r\n", i, i, i - i % 2);
    report += line;
  }
  testing::WriteFile(dir.File("BIG.DAT"), report);
  const testing::BinaryResult r =
      RunFerrule(dir.path(), {"--no-wait", "--keys", "YYY", "--screens", "s.txt", "BIG"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  const std::string final_screen = testing::Snapshots(testing::ReadFile(dir.File("s.txt"))).back();
  // Main window row 3 is screen row 4, from column 20; the row below is
  // empty.
  EXPECT_EQ("Processing Record: 300000 150000 149999", RowOf(final_screen, 4).substr(19))
      << final_screen;
  EXPECT_EQ("", RowOf(final_screen, 5)) << final_screen;
}

// The final screen names the output files that are there: not a
// duplicates file erased for being empty.
TEST(TerminalE2eTest, FinalScreenNamesOnlyTheFilesThatAreThere) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 7, 'T'}};
  help.output_ext = ".ASC";
  help.dups = "TRUE";
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("SVC.DAT"), CrLf({"a", "b"}));
  const testing::BinaryResult r =
      RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "--screens", "s.txt", "SVC"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_FALSE(testing::FileThere(dir.File("SVC.DUP")));
  const std::string final_screen = testing::Snapshots(testing::ReadFile(dir.File("s.txt"))).back();
  EXPECT_NE(std::string::npos, final_screen.find("SVC.ASC")) << final_screen;
  EXPECT_EQ(std::string::npos, final_screen.find("SVC.DUP")) << final_screen;
}

// A missing report: its name and the question stand on rows 1 and 2 of
// the cleared window, where the cursor is after the confirmation pages.
TEST(TerminalE2eTest, MissingReportIsAskedAboutAtTheTopOfTheWindow) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 7, 'T'}};
  help.brk = "TRUE";
  help.keys.push_back({"Key 2", 0, 1, 0, 'T'});
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  const testing::BinaryResult r =
      RunFerrule(dir.path(), {"--no-wait", "--keys", "YYN", "--screens", "s.txt", "REPORT"});
  EXPECT_EQ(2, r.exit_code) << r.err;
  const std::string asked =
      SnapshotWith(testing::ReadFile(dir.File("s.txt")), "Does not Exist, Already split ?");
  ASSERT_FALSE(asked.empty());
  // Window rows 1 and 2 are screen rows 2 and 3, from column 20.
  EXPECT_EQ("REPORT.DAT", RowOf(asked, 2).substr(19)) << asked;
  EXPECT_EQ(" Does not Exist, Already split ? (Y/N)", RowOf(asked, 3).substr(19)) << asked;
  EXPECT_EQ(0u, RowOf(asked, 15).find("                     Begin time: ")) << asked;
}

}  // namespace
}  // namespace ferrule
