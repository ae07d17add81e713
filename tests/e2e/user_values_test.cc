// The values of a report no one here wrote, on the real binary: dates in
// the common forms, values longer than 40 characters, accented names,
// telephone numbers in brackets, LTX values cut at a blank, and one input
// file split from a report.

#include <gtest/gtest.h>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"
#ifdef FERRULE_WORKBOOK
#include "support/workbook_reader.h"
#endif

namespace ferrule {
namespace {

using testing::Columns;
using testing::CrLf;

// Fixture for whole runs over one five-column report. A test changes help_ as it needs, writes its
// own report into dir_, then calls Run; googletest builds a new fixture for each test, so neither
// the layout nor the files carry over.
class UserValuesTest : public ::testing::Test {
 protected:
  // The columns stand one blank apart: Date 1-18, Name 20-39, City 41-56, Phone 58-75, Comment
  // 77-136. A test that places a value with Columns must use these starts, or change help_.fields
  // along with it.
  void SetUp() override {
    help_.output_ext = ".ASC";
    help_.fields = {{"Date", 1, 1, 18, 'D'},
                    {"Name", 1, 20, 20, 'M'},
                    {"City", 1, 41, 16, 'U'},
                    {"Phone", 1, 58, 18, 'H'},
                    {"Comment", 1, 77, 60, 'T'}};
  }

  // Writes the help file anew from help_ on each call, so a change made between two runs takes
  // effect. The given options land between the fixed ones and the report name REP. YY answers the
  // two confirmation pages; a run that asks a further question needs its own command line.
  testing::BinaryResult Run(std::vector<std::string> options) {
    testing::WriteFile(dir_.File("ORRIS.INI"), testing::HelpFileText(help_));
    options.insert(options.begin(), {"--no-wait", "--keys", "YY"});
    options.push_back("REP");
    return testing::RunFerrule(dir_.path(), options);
  }

  testing::HelpContents help_;
  testing::TempDir dir_;
};

// One row for each date form, with the other columns filled where they add a case. The comment is
// 58 characters, past 40 but within its 60-wide field, so it must come out uncut.
TEST_F(UserValuesTest, DatesNamesPhonesAndLongValuesComeOutRight) {
  const std::string comment = "CUSTOMER ASKED FOR A CALL BACK ABOUT THE EXTENDED WARRANTY";
  testing::WriteFile(
      dir_.File("REP.DAT"),
      CrLf({Columns({{1, "1/14/2024"},
                     {20, "TH\x90RIOT, MARIE"},
                     {41, "caf\x82 du monde"},
                     {58, "(318)555-0123"},
                     {77, comment}}),
            Columns({{1, "2024-10-10"},
                     {20, "PI\xA5ON"},
                     {41, "\x87\x81\x84\x86\x91\x94"},
                     {58, "(318) 555-0123"}}),
            Columns({{1, "02-JAN-24"}, {20, "\x80\x9A\x8E\x8F\x92\x99"}, {58, "318.555.0123"}}),
            Columns({{1, "FEB 3 2024"}, {58, "+1 318 555 0123"}}),
            Columns({{1, "December 31, 1989"}}), Columns({{1, "12/31/89"}}),
            Columns({{1, "13/45/89"}})}));
  testing::BinaryResult r = Run({});
  ASSERT_EQ(0, r.exit_code) << r.err;
  // Dates lose the century but keep the day as printed: 02-JAN-24 gives 1/02/24, FEB 3 2024 gives
  // 2/3/24. Type M keeps a capital only at the start of a word, accented bytes included (0x90
  // becomes 0x82), and type U does the reverse. Telephone forms all end as (318)555-0123, with a
  // leading 1 kept in front of the bracket. A column left out of a row is an empty pair of quotes.
  EXPECT_EQ(
      CrLf({"\"1/14/24\",\"Th\x82riot, Marie\",\"CAF\x90 DU MONDE\",\"(318)555-0123\",\"" +
                comment + "\"",
            "\"10/10/24\",\"Pi\xA4on\",\"\x80\x9A\x8E\x8F\x92\x99\",\"(318)555-0123\",\"\"",
            "\"1/02/24\",\"\x80\x81\x84\x86\x91\x94\",\"\",\"(318)555-0123\",\"\"",
            "\"2/3/24\",\"\",\"\",\"1(318)555-0123\",\"\"", "\"12/31/89\",\"\",\"\",\"\",\"\"",
            "\"12/31/89\",\"\",\"\",\"\",\"\"", "\"01/01/80\",\"\",\"\",\"\",\"\""}),
      testing::ReadFile(dir_.File("REP.ASC")));
  // Only the date no form reads is logged, as it always was.
  const std::string log = testing::ReadFile(dir_.File("REP.LOG"));
  // The number in front is the record's: 13/45/89 is the seventh row.
  EXPECT_NE(std::string::npos,
            log.find("\r\n   7 Invalid Date ?  13/45/89  Changed to01/01/80\r\n"));
  EXPECT_EQ(std::string::npos, log.find("   1 Invalid"));

  // In UTF-8 the accented capitals are the capitals.
  r = Run({"--charset", "utf-8"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos,
            testing::ReadFile(dir_.File("REP.ASC")).find("\"Thériot, Marie\",\"CAFÉ DU MONDE\""));
}

// A printed four-digit year stands as it is, so 1928 stays 1928, while the two-digit 28 becomes
// 2028 and 30 becomes 1930. The replacement date is widened too, to 01/01/1980.
TEST_F(UserValuesTest, FourDigitYearsTakeTheirCenturyByThePivot) {
  testing::WriteFile(dir_.File("REP.DAT"),
                     CrLf({"7/4/1928", "7/4/28", "12/31/30", "2024-10-10", "13/45/89"}));
  // Only the Date column is left, so each output line is a single value.
  help_.fields.resize(1);
  testing::BinaryResult r = Run({"--four-digit-years"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(CrLf({"\"07/04/1928\"", "\"07/04/2028\"", "\"12/31/1930\"", "\"10/10/2024\"",
                  "\"01/01/1980\""}),
            testing::ReadFile(dir_.File("REP.ASC")));
}

#ifdef FERRULE_WORKBOOK
// The workbook's date cells hold the year the report printed, whatever the
// text formats write; a date nothing reads is the report's own text, while
// the text formats keep the replacement date and its log line.
TEST_F(UserValuesTest, WorkbookDatesHoldTheReportsYearAndUnreadDatesItsText) {
  testing::WriteFile(dir_.File("REP.DAT"), CrLf({"7/4/1928", "7/4/28", "07041928", "4/31/2026",
                                                 "NO ETA", "12/31/89", "TBD"}));
  help_.fields.resize(1);
  for (const bool four : {false, true}) {
    SCOPED_TRACE(four ? "--four-digit-years" : "two-digit years");
    // The pass before left .XLS here, so the text format has to be set again before its run.
    help_.output_ext = ".ASC";
    testing::BinaryResult r =
        Run(four ? std::vector<std::string>{"--four-digit-years"} : std::vector<std::string>{});
    ASSERT_EQ(0, r.exit_code) << r.err;
    EXPECT_EQ(four ? CrLf({"\"07/04/1928\"", "\"07/04/2028\"", "\"07/04/1928\"", "\"01/01/1980\"",
                           "\"01/01/1980\"", "\"12/31/1989\"", "\"TBD\""})
                   : CrLf({"\"7/4/28\"", "\"7/4/28\"", "\"07/04/28\"", "\"01/01/80\"",
                           "\"01/01/80\"", "\"12/31/89\"", "\"TBD\""}),
              testing::ReadFile(dir_.File("REP.ASC")));
    // The same report goes through a second time; .XLS in the help file yields REP.xlsx.
    help_.output_ext = ".XLS";
    r = Run(four ? std::vector<std::string>{"--four-digit-years"} : std::vector<std::string>{});
    ASSERT_EQ(0, r.exit_code) << r.err;
    std::string errors;
    auto sheets = testing::ReadWorkbook(dir_.File("REP.xlsx"), &errors);
    EXPECT_EQ("", errors);
    // Must stop the test here on a mismatch, since sheets[0] is read next.
    ASSERT_EQ(1u, sheets.size());
    // Row 1 is the heading, so record n is in row n + 1. The numbers are spreadsheet day serials:
    // 10413 is July 4, 1928 and 46938 is July 4, 2028, 36525 days later. They are the same in both
    // passes, as the year option touches only the text output.
    EXPECT_EQ((std::vector<std::string>{"A1 1 str Date", "A2 2 num 10413", "A3 2 num 46938",
                                        "A4 2 num 10413", "A5 0 str 4/31/2026", "A6 0 str NO ETA",
                                        "A7 2 num 32873", "A8 0 str TBD"}),
              sheets[0].cells);
    const std::string log = testing::ReadFile(dir_.File("REP.LOG"));
    // The text searched for stops before the year, so it matches 01/01/80 and 01/01/1980 alike.
    EXPECT_NE(std::string::npos, log.find("   4 Invalid Date ?  4/31/2026  Changed to01/01/"));
  }
}
#endif

TEST_F(UserValuesTest, LtxValuesCutAtABlankDoNotJoinTheGap) {
  // A comment of 50 characters whose 40th is a blank: whole in LTX, and no
  // value ends in a blank.
  const std::string comment = std::string(39, 'A') + " " + std::string(10, 'B');
  testing::WriteFile(dir_.File("REP.DAT"), CrLf({Columns({{20, "BANK "}, {77, comment}})}));
  help_.output_ext = ".LTX";
  // Empty values are written as a dash, which makes the gaps around them visible.
  help_.blanks = "TRUE \"-\"";
  help_.fields[1] = {"Name", 1, 20, 5, 'T'};  // "BANK " cut with its blank
  testing::BinaryResult r = Run({});
  ASSERT_EQ(0, r.exit_code) << r.err;
  // Each value is followed by a gap of three blanks, the last one included. Had BANK kept its
  // blank, four would follow it.
  EXPECT_EQ(CrLf({"-   BANK   -   -   " + comment + "   "}),
            testing::ReadFile(dir_.File("REP.LTX")));
}

// The lines before the form feed are the heading and do not reach the output; the split removes
// REP.TXT once its records are in the listing.
TEST_F(UserValuesTest, OneInputFileWithBreakReadsTheListingTheSplitWrote) {
  help_.brk = "TRUE";
  help_.input_ext = ".TXT";
  help_.fields = {{"Name", 1, 1, 10, 'T'}};
  testing::WriteFile(dir_.File("REP.TXT"), CrLf({"HEADING", "\f", "ONE", "TWO"}));
  testing::BinaryResult r = Run({});
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(CrLf({"\"ONE\"", "\"TWO\""}), testing::ReadFile(dir_.File("REP.ASC")));
  EXPECT_FALSE(testing::FileThere(dir_.File("REP.TXT")));
  // The next run finds no report and, told it was split, reads REP.1 again.
  testing::WriteFile(dir_.File("ORRIS.INI"), testing::HelpFileText(help_));
  // The third Y answers the question whether the missing report was already split, so Run with its
  // two keys will not do.
  r = testing::RunFerrule(dir_.path(), {"--no-wait", "--keys", "YYY", "REP"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(CrLf({"\"ONE\"", "\"TWO\""}), testing::ReadFile(dir_.File("REP.ASC")));
}

TEST_F(UserValuesTest, PageThatMatchesNoHeadingEndsTheRunNamingItsLine) {
  help_.brk = "TRUE";
  help_.input_ext = ".TXT";
  help_.fields = {{"Name", 1, 1, 10, 'T'}};
  testing::WriteFile(dir_.File("REP.TXT"),
                     CrLf({"TITLE", "COLS", "\f", "ONE", "\f", "SOMETHING", "TWO"}));
  testing::BinaryResult r = Run({});
  EXPECT_EQ(6, r.exit_code);
  EXPECT_EQ(
      "ferrule: REP.TXT line 6: the line after the page break of line 5 matches no page heading; "
      "give the heading count after the Break value (help file line 5) (exit 6)\n",
      r.err);
  EXPECT_TRUE(testing::FileThere(dir_.File("REP.TXT")));
  EXPECT_FALSE(testing::FileThere(dir_.File("REP.ASC")));
}

// No report is written, because the check reads the help file alone. Warnings make the exit code
// 1, yet the field listing is still printed, with the full width of 60 for Comment.
TEST_F(UserValuesTest, CheckHelpWarnsAboutSilentMistakes) {
  help_.output_ext = ".DIF";
  help_.fields[1].name = "@Fname 5";
  testing::WriteFile(dir_.File("ORRIS.INI"), testing::HelpFileText(help_));
  testing::BinaryResult r =
      testing::RunFerrule(dir_.path(), {"--header-row", "--check-help", "ORRIS"});
  EXPECT_EQ(1, r.exit_code) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("warning: help file line 26: field 2 \"@Fname 5\""))
      << r.out;
  EXPECT_NE(std::string::npos, r.out.find("warning: --header-row writes the field names only"))
      << r.out;
  EXPECT_NE(std::string::npos, r.out.find("   5  Comment                   1   77   60     60  T"))
      << r.out;
}

}  // namespace
}  // namespace ferrule
