// Listings that hold lines which are not records: the grouped example
// (examples/grouped/), run by the binary as a user would and compared byte
// for byte with examples/grouped/expected/ (written by
// examples/make_expected), and the refusal of a pattern it cannot read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

class LinePatternsRunTest : public ::testing::Test {
 protected:
  void SetUp() override { grouped_ = testing::SourceDir() + "/examples/grouped"; }

  // A fresh copy of the example in a folder of its own; the run's result.
  testing::BinaryResult Run(const testing::TempDir& dir, const std::string& help) {
    for (const char* f : {"SALES.TXT", "ORRIS.INI", "ASC.INI", "MRG.INI", "LTX.INI"})
      fs::copy_file(grouped_ + "/" + f, dir.File(f));
    return testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "SALES", help});
  }

  std::string grouped_;
};

// Both listings are grouped by salesperson, with headers, subtotals, blank
// lines and a footer, in different numbers: record patterns by columns
// (customers) and by regular expressions (vehicles) take only the twelve
// deals, the salesperson of each customer group and the team of each
// vehicle group reach every record of the group as SlsPer and Team, the
// subtotals clear them for the house deals, and the resold VIN's record
// gets DV as its salesperson, the SlsPer role at work. The database holds
// the twelve deals and nothing else.
TEST_F(LinePatternsRunTest, GroupedExampleWritesExactlyItsRecordsInEveryFormat) {
  for (const char* help : {"ORRIS", "ASC", "MRG", "LTX"}) {
    SCOPED_TRACE(help);
    testing::TempDir dir;
    testing::BinaryResult r = Run(dir, help);
    ASSERT_EQ(0, r.exit_code) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Lines not records: 27")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("6 header, 6 end, 10 blank, 5 other")) << r.out;
    const std::string want_dir = grouped_ + "/expected/" + help;
    ASSERT_TRUE(fs::is_directory(want_dir)) << want_dir;
    int files = 0;
    for (const auto& e : fs::directory_iterator(want_dir)) {
      const std::string file = e.path().filename().string();
      EXPECT_EQ(testing::ReadFile(e.path().string()), testing::ReadFile(dir.File(file))) << file;
      ++files;
    }
    EXPECT_EQ(6, files);
  }
}

TEST_F(LinePatternsRunTest, GroupValuesAndTheirClearingReachTheOutput) {
  testing::TempDir dir;
  ASSERT_EQ(0, Run(dir, "MRG").exit_code);
  const std::string out = testing::ReadFile(dir.File("SALES.MRG"));
  EXPECT_NE(std::string::npos, out.find("~104601~90~EXCEL~ZXEVF21J0LA004317~10995.00~JRB~A~\r\n"));
  EXPECT_NE(std::string::npos, out.find("~104607~90~TRAVELER~ZXTGW31K5LA002390~19950.00~KWF~B~"));
  EXPECT_NE(std::string::npos, out.find("~104610~90~EXCEL~ZXEVF21J0LA004317~8300.00~DV~A~"));
  EXPECT_NE(std::string::npos, out.find("~104611~90~EXCEL~ZXEVF21J2LA004630~10995.00~*~*~"));
  EXPECT_EQ(std::string::npos, out.find("SALESPERSON"));
  const std::string log = testing::ReadFile(dir.File("SALES.LOG"));
  EXPECT_NE(std::string::npos,
            log.find("SALES.1: 15 lines not records: 3 group header, 3 group end, 7 blank, "
                     "2 other\r\nSALES.2: 12 lines not records: 3 group header, 3 group end, "
                     "3 blank, 3 other\r\n"))
      << log;
}

TEST_F(LinePatternsRunTest, CheckHelpShowsWhatEachPatternTakesFromTheUnsplitReport) {
  testing::TempDir dir;
  for (const char* f : {"SALES.TXT", "ORRIS.INI"}) fs::copy_file(grouped_ + "/" + f, dir.File(f));
  testing::BinaryResult r = testing::RunFerrule(dir.path(), {"--check-help", "ORRIS", "SALES"});
  EXPECT_EQ(0, r.exit_code) << r.out << r.err;
  const char* kLines[] = {
      "  line 119: Header 2: /^--- [A-Z]{3} +TEAM [A-Z] ---$/\n",
      "  group fields: 13 14\n",
      "Listing 1, SALES.TXT (the report, not split yet), the first 27 of 27 line(s):\n"
      "  group header |SALESPERSON: JRB  TEAM A  [SlsPer \"JRB\"]\n  blank        |\n"
      "  record       |104601 GUIDRY, ROLAND P ",
      "  group end    |** 4 DEALS  TOTAL 53,520.00\n",
      "  other        |HOUSE DEALS (NO SALESPERSON)\n",
      "Listing 1: 12 record(s), 3 group header, 3 group end, 7 blank, 2 other\n",
      "  group header |--- KWF  TEAM B ---  [Team \"B\"]\n",
      "Listing 2: 12 record(s), 3 group header, 3 group end, 3 blank, 3 other\n",
      "No warnings.\n",
  };
  for (const char* line : kLines) EXPECT_NE(std::string::npos, r.out.find(line)) << line << r.out;
  EXPECT_TRUE(testing::FileThere(dir.File("SALES.TXT")));
  EXPECT_FALSE(testing::FileThere(dir.File("SALES.1")));  // nothing written
}

// An expression that does not compile, and one the engine refuses because
// no matcher can take it in bounded time and memory (a back-reference,
// nested counted repetitions that ask for gigabytes), refuse the help file
// at its line before anything is split.
TEST_F(LinePatternsRunTest, APatternThatCannotBeReadRefusesTheHelpFileAtItsLine) {
  struct Case {
    const char* statement;
    const char* reason;
  };
  const Case kCases[] = {
      {"Record 2: /^[0-9]{6/", "Pattern: bad expression: repetition not closed: {6"},
      {"Record 2: /^[0-9(/", "Pattern: bad expression: "},
      {"Record 2: /^([0-9])\\1{5} /", "Pattern: bad expression: back-references are not matched"},
      {"Record 2: /^((((.{1,9}){1,9}){1,9}){1,9}){1,9} /",
       "Pattern: bad expression: repetition too large"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.statement);
    testing::TempDir dir;
    for (const char* f : {"SALES.TXT", "ORRIS.INI"}) fs::copy_file(grouped_ + "/" + f, dir.File(f));
    std::string help = testing::ReadFile(dir.File("ORRIS.INI"));
    const std::string line = "Record 2: /^[0-9]{6} [0-9]{2} /\r\n";
    const size_t at = help.find(line);
    ASSERT_NE(std::string::npos, at);
    help.replace(at, line.size(), std::string(c.statement) + "\r\n");
    testing::WriteFile(dir.File("ORRIS.INI"), help);
    const int line_number = static_cast<int>(std::count(help.begin(), help.begin() + at, '\n')) + 1;
    testing::BinaryResult r = testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "", "SALES"});
    EXPECT_EQ(line_number, r.exit_code);
    EXPECT_NE(std::string::npos,
              r.err.find("line " + std::to_string(line_number) + ": " + c.reason))
        << r.err;
    EXPECT_TRUE(testing::FileThere(dir.File("SALES.TXT")));  // nothing split
  }
}

}  // namespace
}  // namespace ferrule
