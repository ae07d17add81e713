#include "driver/run_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/program_end.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::HelpContents;

// Screen text from column `col` of `row`, as UTF-8, trailing blanks cut.
std::string At(ScriptedHost& host, int row, int col) {
  std::string r = host.Row(row);
  return r.size() >= static_cast<size_t>(col) ? r.substr(static_cast<size_t>(col) - 1) : "";
}

class RunCycleTest : public ::testing::Test {
 protected:
  RunCycleTest() : host(dir.path()) {
    help.fields = {{"Name", 1, 1, 10, 'U'}, {"Amount", 1, 11, 5, 'N'}};
  }

  void WriteHelp() { testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help)); }

  int Run(std::vector<std::string> args) {
    WriteHelp();
    int code = RunCycle(host, args, &message);
    host.Snapshot();
    return code;
  }

  std::string File(const char* name) { return testing::ReadFile(dir.File(name)); }

  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  HelpContents help;
  std::string message;
};

std::string DifHeader(const char* fields, const char* tuples) {
  return CrLf({"TABLE", "0,1", "\"\"", "VECTORS", std::string("0,") + fields, "\"\"", "TUPLES",
               std::string("0,") + tuples, "\"\"", "DATA", "0,0", "\"\""});
}

TEST_F(RunCycleTest, NoArgumentsShowsUsageAndEndsWith9) {
  EXPECT_EQ(9, RunCycle(host, {}));
  EXPECT_EQ("This program will translate Line Oriented Files to:", host.Row(1));
  EXPECT_EQ(" an ASCII file for Comma Delimited (.ASC)", host.Row(5));
  EXPECT_EQ("Proper call is:", host.Row(6));
  EXPECT_EQ("...If HelpfileName is not specified, ORRIS.INI is used", host.Row(8));
  EXPECT_EQ("...ferrule --help lists the options and the exit codes", host.Row(9));
  EXPECT_TRUE(host.programs_run.empty());
}

TEST_F(RunCycleTest, OneFileRunWritesEveryRecordAndShowsTimes) {
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"smith     12", "jones     7"}));
  host.keys = "YY";
  EXPECT_EQ(0, Run({"REP"}));
  EXPECT_EQ(
      DifHeader("2   ", "2   ") + CrLf({"-1,0", "BOT", "1,0", "\"SMITH\"", "0,12", "V", "-1,0",
                                        "BOT", "1,0", "\"JONES\"", "0,7", "V", "-1,0", "EOD"}),
      File("REP.DIF"));
  EXPECT_EQ(1u, host.programs_run.size());
  EXPECT_EQ("C:\\FERRULE\\Title.EXE 1.0 FERRULE Line Oriented File Translator",
            host.programs_run[0]);
  EXPECT_EQ("Processing Record :   2    1   -1", At(host, 4, 20));
  EXPECT_EQ("  Begin time:  9: 5: 0", At(host, 15, 20));
  EXPECT_EQ(" Ending time:  9: 5: 0", At(host, 16, 20));
  EXPECT_EQ("Elapsed time:  0: 0: 0", At(host, 17, 20));
  EXPECT_EQ("", At(host, 6, 20));                         // no "The OUTPUT file has changed"
  EXPECT_FALSE(testing::FileThere(dir.File("REP.LOG")));  // nothing was logged
}

TEST_F(RunCycleTest, EmptyInputRunsNoRecord) {
  testing::WriteFile(dir.File("REP.DAT"), "");
  host.keys = "YY";
  EXPECT_EQ(0, Run({"REP"}));
  EXPECT_FALSE(testing::FileThere(dir.File("REP.DIF")));
  EXPECT_EQ("", At(host, 6, 20));
}

TEST_F(RunCycleTest, ExtensionOnlyInsideTheListWritesNothingAndSaysSo) {
  help.output_ext = "DIF.";
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"a", "b"}));
  host.keys = "YY";
  EXPECT_EQ(0, Run({"REP"}));
  EXPECT_FALSE(testing::FileThere(dir.File("REPDIF.")));
  EXPECT_EQ("The OUTPUT file has changed", At(host, 6, 20));
  EXPECT_EQ("Records.. out:   0", At(host, 7, 20));  // none written
  EXPECT_EQ("           in:   2", At(host, 8, 20));  // two read
}

TEST_F(RunCycleTest, ConfirmedEscapeEndsWithRecordNumber) {
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"a", "b", "c", "d", "e"}));
  host.typed_at_poll = {{1, 'x'}, {3, 27}};
  host.keys = "YYY";
  EXPECT_EQ(3, Run({"REP"}));
  // Finished for the three records it holds: their count, the trailer.
  std::string dif = File("REP.DIF");
  EXPECT_EQ(DifHeader("2   ", "3   "), dif.substr(0, 72));
  // The last record's empty amount is an empty text cell.
  EXPECT_TRUE(dif.ends_with(CrLf({"1,0", "\"\"", "-1,0", "EOD"})));
  EXPECT_NE(std::string::npos, host.Row(20).find(" 3 Program ended by user"));
}

TEST_F(RunCycleTest, EscapeAnsweredNoContinuesAndClearsTheQuestion) {
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"a", "b", "c"}));
  host.typed_at_poll = {{2, 3}};  // Ctrl+C
  host.keys = "YYN";
  EXPECT_EQ(0, Run({"REP"}));
  EXPECT_EQ(1u, std::count(host.questions.begin(), host.questions.end(), "Are You Sure!! (Y/N)"));
  EXPECT_EQ(" Ending time:  9: 5: 0", At(host, 16, 20));
  EXPECT_NE(std::string::npos, File("REP.DIF").find("EOD"));
}

TEST_F(RunCycleTest, WildcardOffersGoAgainWithNewSelection) {
  testing::WriteFile(dir.File("REP1.DAT"), CrLf({"a"}));
  testing::WriteFile(dir.File("REP2.DAT"), CrLf({"b"}));
  host.keys =
      "AYYY"
      "CYYN";  // C: REP2.DAT, after REP1.DIF of the first run
  EXPECT_EQ(0, Run({"REP*"}));
  EXPECT_NE(std::string::npos, File("REP1.DIF").find("\"A\""));
  EXPECT_NE(std::string::npos, File("REP2.DIF").find("\"B\""));
  // The answer ends the line on the window's last row, which scrolls the
  // main window up by one.
  EXPECT_EQ("Go Again? (Y/N) N", At(host, 17, 40));
  EXPECT_EQ(2, std::count(host.questions.begin(), host.questions.end(), "Go Again? (Y/N)"));
}

// Every rule on: the second confirmation page runs down over the time rows.
void AllRulesOn(HelpContents& help) {
  const char* roles[] = {"Cusid", "Fname", "Lname", "StrAdr", "Titl",
                         "Src",   "ODate", "Dear",  "SlsPer", "Mod#"};
  help.fields.clear();
  int n = 0;
  for (const char* role : roles) {
    ++n;
    help.fields.push_back({"@" + std::string(role) + " " + std::to_string(n), 1, 1, 1, 'T'});
  }
  help.rule_line = "FL/FM/FP/CU/ZP/TI/SO/OD/FD/LD/NS/MO/";
}

// Rows 14 to 18 of a snapshot (the main window's last five), from column 20,
// trailing blanks cut.
std::vector<std::string> LowerRows(const std::string& snapshot) {
  std::vector<std::string> rows;
  size_t at = 0;
  for (int row = 1; row <= 25 && at <= snapshot.size(); ++row) {
    size_t end = snapshot.find('\n', at);
    std::string line = snapshot.substr(at, end - at);
    if (row >= 14 && row <= 18) rows.push_back(line.size() > 19 ? line.substr(19) : "");
    at = end + 1;
  }
  return rows;
}

TEST_F(RunCycleTest, TextsWrittenOverLongerOnesLeaveNothingBehind) {
  AllRulesOn(help);
  host.now.second = 42;
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"a", "b"}));
  host.typed_at_poll = {{1, 27}};
  host.keys = "YYN";
  EXPECT_EQ(0, Run({"REP"}));
  ASSERT_EQ(4u, host.snapshots.size());
  // Page 2 over the begin time: not `Put a "N" in SlsPer:42`.
  EXPECT_EQ((std::vector<std::string>{"Generate Last name \"Dear\"", "Put a \"N\" in SlsPer",
                                      "Translate Model Number", "", "Is This OK? (Y/N)"}),
            LowerRows(host.snapshots[1]));
  // The page's rows below are cleared when it is accepted and the begin time
  // comes back; the abort question and the times clear what they cover.
  EXPECT_EQ(
      (std::vector<std::string>{"", "  Begin time:  9: 5:42", "Are You Sure!! (Y/N)", "", ""}),
      LowerRows(host.snapshots[2]));
  EXPECT_EQ((std::vector<std::string>{"", "  Begin time:  9: 5:42", " Ending time:  9: 5:42",
                                      "Elapsed time:  0: 0: 0", ""}),
            LowerRows(host.snapshots[3]));
}

TEST_F(RunCycleTest, FortyThousandRecordsAreCountedRight) {
  std::string input;
  for (int i = 0; i < 40000; ++i) input += "x\r\n";
  testing::WriteFile(dir.File("REP.DAT"), input);
  host.keys = "YY";
  EXPECT_EQ(0, Run({"REP"}));
  EXPECT_EQ("Processing Record : 40000  39999   -1", At(host, 4, 20));
  std::string dif = File("REP.DIF");
  EXPECT_EQ("4000", dif.substr(47, 4));
}

}  // namespace
}  // namespace ferrule
