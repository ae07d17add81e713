// End-to-end tests: the real binary, driven through its scripted mode, on
// small fixtures in a temp directory; the files it writes are compared byte
// for byte.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::RunFerrule;

TEST(BinaryTest, NoArgumentsPrintsUsageAndEndsWith9) {
  testing::TempDir dir;
  testing::BinaryResult r = RunFerrule(dir.path(), {});
  EXPECT_EQ(9, r.exit_code);
  EXPECT_EQ(0u, r.out.find("This program will translate Line Oriented Files to:\n"));
  EXPECT_NE(std::string::npos,
            r.out.find("\nFERRULE InputFiles[no ext] [HelpfileName]\n"
                       "...If HelpfileName is not specified, ORRIS.INI is used\n"
                       "...ferrule --help lists the options and the exit codes\n"));
  EXPECT_EQ(std::string::npos, r.out.find('\x1b'));  // not a terminal: plain text
}

TEST(BinaryTest, HelpAndVersionExitZero) {
  testing::TempDir dir;
  testing::BinaryResult help = RunFerrule(dir.path(), {"--help"});
  EXPECT_EQ(0, help.exit_code);
  EXPECT_NE(std::string::npos, help.out.find("--screens FILE"));
  EXPECT_NE(std::string::npos, help.out.find("\nExit codes:\n"));
  EXPECT_NE(std::string::npos, help.out.find("ferrule(1)"));
  EXPECT_TRUE(help.err.empty());
  // -h is --help, and starts no run: no help file is looked for.
  testing::BinaryResult h = RunFerrule(dir.path(), {"-h"});
  EXPECT_EQ(0, h.exit_code);
  EXPECT_EQ(help.out, h.out);
  EXPECT_EQ(0, RunFerrule(dir.path(), {"--version"}).exit_code);
}

TEST(BinaryTest, UnknownOptionEndsWith9AndOneLineNamingIt) {
  testing::TempDir dir;
  testing::BinaryResult r = RunFerrule(dir.path(), {"--nonsense", "X"});
  EXPECT_EQ(9, r.exit_code);
  EXPECT_EQ("ferrule: unknown option --nonsense (ferrule --help lists the options) (exit 9)\n",
            r.err);
  EXPECT_TRUE(r.out.empty());
  r = RunFerrule(dir.path(), {"--keys"});
  EXPECT_EQ(9, r.exit_code);
  EXPECT_EQ("ferrule: --keys needs a value (ferrule --help lists the options) (exit 9)\n", r.err);
}

TEST(BinaryTest, KeyWaitWithoutKeyEndsAtOnceNamingTheQuestion) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 10, 'U'}};
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"a"}));
  testing::BinaryResult r = RunFerrule(dir.path(), {"--no-wait", "--keys", "Y", "REP"});
  EXPECT_EQ(254, r.exit_code);
  EXPECT_NE(std::string::npos, r.err.find("Is This OK?"));
  // Standard input that is not a terminal supplies keys after --keys.
  r = RunFerrule(dir.path(), {"--no-wait", "--keys", "Y", "REP"}, "Y");
  EXPECT_EQ(0, r.exit_code) << r.err;
}

// The database commands and a run on a damaged database, as a script sees
// them: exit codes, one line on standard error, the report on standard
// output.
TEST(BinaryTest, DamagedDatabaseStopsTheRunUntilRepaired) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {
      {"@Cusid 1|1", 1, 1, 6, 'T'}, {"@Vin# 2|2", 1, 7, 6, 'T'}, {"@Deal# 3|3", 1, 13, 6, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 3;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"C1    V1    D1", "C2    V2    D2"}));
  auto run = [&] { return RunFerrule(dir.path(), {"--no-wait", "--keys", "YYY", "REP"}); };
  ASSERT_EQ(0, run().exit_code);
  testing::BinaryResult r = RunFerrule(dir.path(), {"--check-db", "HAVEUSED"});
  EXPECT_EQ(0, r.exit_code) << r.out;
  EXPECT_EQ("", r.err);

  // Index files 2 and 3 swapped.
  const std::string ix2 = testing::ReadFile(dir.File("HAVEUSED.IX2"));
  testing::WriteFile(dir.File("HAVEUSED.IX2"), testing::ReadFile(dir.File("HAVEUSED.IX3")));
  testing::WriteFile(dir.File("HAVEUSED.IX3"), ix2);
  r = run();
  EXPECT_EQ(98, r.exit_code);
  EXPECT_EQ(
      "ferrule: the used-records database HAVEUSED is damaged: HAVEUSED.IX2 holds \"D1\" for "
      "record 1, which has another key; run ferrule --repair-db HAVEUSED (exit 98)\n",
      r.err);
  r = RunFerrule(dir.path(), {"--check-db", "HAVEUSED"});
  EXPECT_EQ(1, r.exit_code) << r.out;
  r = RunFerrule(dir.path(), {"--repair-db", "HAVEUSED"});
  EXPECT_EQ(0, r.exit_code) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("Result: sound\n")) << r.out;
  EXPECT_EQ(0, run().exit_code);

  // A marker left behind: --check-db rebuilds, and says so.
  testing::WriteFile(dir.File("HAVEUSED.OPN"), "");
  r = RunFerrule(dir.path(), {"--check-db", "HAVEUSED"});
  EXPECT_EQ(0, r.exit_code) << r.out;
  EXPECT_EQ(
      "ferrule: HAVEUSED.OPN was left behind by a run that did not end; the index files were "
      "rebuilt\n",
      r.err);
  EXPECT_FALSE(testing::FileThere(dir.File("HAVEUSED.OPN")));
  EXPECT_EQ(2u, (testing::ReadFile(dir.File("HAVEUSED.DBT")).size() / 91) - 1);
}

// Each abnormal end writes exactly one line on standard error, with the exit
// code; the final screen still shows the fatal box.
TEST(BinaryTest, AbnormalEndsWriteOneLineOnStandardError) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Name", 1, 300, 10, 'U'}};
  testing::WriteFile(dir.File("BAD.INI"), testing::HelpFileText(help));
  struct {
    std::vector<std::string> args;
    int code;
    const char* err;
  } cases[] = {
      {{"--no-wait", "REP", "NONE"}, 2, "ferrule: NONE.INI: File not found (exit 2)\n"},
      {{"--no-wait", "REP", "BAD"},
       22,
       "ferrule: BAD.INI line 22: Column not 0 to 255 (exit 22)\n"},
      {{}, 9, "ferrule: no InputBase given, usage shown (exit 9)\n"},
  };
  for (const auto& c : cases) {
    testing::BinaryResult r = RunFerrule(dir.path(), c.args);
    EXPECT_EQ(c.code, r.exit_code) << r.err;
    EXPECT_EQ(c.err, r.err);
    if (c.code != 9) {
      EXPECT_NE(std::string::npos, r.out.find("IMPROPER FILE FORMAT"));
    }
  }
}

// --check-help: warnings and exit 1, a clean file and exit 0, a refusal with
// the run's code and line on standard error; nothing is written either
// way.
TEST(BinaryTest, CheckHelpReportsAndWritesNothing) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"@Lname 1", 1, 1, 10, 'U'}, {"Far", 1, 50, 5, 'T'}};
  help.rule_line = "ZP/XX/";
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"SMITH"}));
  testing::BinaryResult r = RunFerrule(dir.path(), {"--check-help", "ORRIS", "REP"});
  EXPECT_EQ(1, r.exit_code) << r.err;
  EXPECT_EQ("", r.err);
  EXPECT_NE(std::string::npos, r.out.find("warning: rule code \"XX\" is not a rule code"));
  EXPECT_NE(std::string::npos, r.out.find("warning: field 2 \"Far\" starts at column 50"));
  EXPECT_NE(std::string::npos, r.out.find("2 warning(s).\n"));

  help.rule_line = "ZP/";
  help.fields.pop_back();
  testing::WriteFile(dir.File("GOOD.INI"), testing::HelpFileText(help));
  r = RunFerrule(dir.path(), {"--check-help", "GOOD.INI", "REP"});
  EXPECT_EQ(0, r.exit_code) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("No warnings.\n"));

  r = RunFerrule(dir.path(), {"--check-help", "NONE"});
  EXPECT_EQ(2, r.exit_code);
  EXPECT_EQ("ferrule: NONE.INI: File not found (exit 2)\n", r.err);
  EXPECT_EQ(3, std::distance(std::filesystem::directory_iterator(dir.path()),
                             std::filesystem::directory_iterator()));
}

// A printed report of three listings, split, read in step and written as ASC.
TEST(BinaryTest, ThreeListingReportIsSplitReadInStepAndWritten) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.brk = "TRUE";
  help.keys = {{"Deal 1", 0, 17, 4, 'T'}, {"Deal 2", 0, 11, 4, 'T'}, {"Deal 3", 0, 14, 4, 'T'}};
  help.fields = {{"Name", 1, 1, 15, 'T'},
                 {"Deal", 1, 17, 4, 'N'},
                 {"Phone", 2, 1, 7, 'H'},
                 {"Model", 3, 1, 5, 'T'},
                 {"ModNo", 3, 8, 5, 'T'}};
  help.output_ext = ".ASC";
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(
      dir.File("REP.DAT"),
      CrLf({"DEALER CUSTOMER REPORT", "\fPAGE 1", "SMITH, JOHN     1001", "JONES, MARY     1002",
            "START REPORT", "totals", "\fPAGE 2", "5551234   1001", "EXTRA LINE", "5559876   1002",
            "START REPORT", "\f", "EXCEL  1X421 1001", "EXCEL  2X532 1002"}));
  testing::BinaryResult r =
      RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "--screens", "screens.txt", "REP"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(CrLf({"\"SMITH, JOHN\",1001,\"555-1234\",\"EXCEL\",\"1X421\"",
                  "\"JONES, MARY\",1002,\"555-9876\",\"EXCEL\",\"2X532\""}),
            testing::ReadFile(dir.File("REP.ASC")));
  EXPECT_FALSE(testing::FileThere(dir.File("REP.DAT")));  // removed after a complete split
  EXPECT_EQ(CrLf({"SMITH, JOHN     1001", "JONES, MARY     1002"}),
            testing::ReadFile(dir.File("REP.1")));
  std::vector<std::string> shots = testing::Snapshots(testing::ReadFile(dir.File("screens.txt")));
  ASSERT_EQ(3u, shots.size());  // two confirmation pages, and the end
  EXPECT_NE(std::string::npos, shots[2].find("Processing Record :   2    1   -1"));
  EXPECT_NE(std::string::npos, shots[2].find("Counting record...2     2 Used"));
}

}  // namespace
}  // namespace ferrule
