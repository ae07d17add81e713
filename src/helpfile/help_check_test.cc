/*
 * Runs CheckHelpFile over help files written to a temporary directory and looks for expected lines
 * in the report. Each test changes the fixture's default contents, and Check writes them out as
 * ORRIS.INI and has them read back through the host, so a change counts only from the next Check
 * on. Some tests call Check twice to show that one altered setting brings or removes a warning.
 * The report is searched for one text at a time, so the order of its lines is not tested.
 */
#include "helpfile/help_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::HelpContents;

class HelpCheckTest : public ::testing::Test {
 protected:
  HelpCheckTest() : host(dir.path()) {
    help.fields = {{"@Lname 1", 1, 1, 10, 'U'}, {"@Fname 2|1", 1, 12, 8, 'M'}};
    help.rule_line = "FL/ZP/";
  }

  HelpCheck Check(const std::string& base = {}, const OutputChoices& choices = {}) {
    std::string text = testing::HelpFileText(help);
    if (count_change != 0) {  // line 2, the field count, written otherwise
      const size_t from = text.find("\r\n") + 2, to = text.find("\r\n", from);
      text.replace(from, to - from,
                   std::to_string(static_cast<int>(help.fields.size()) + count_change));
    }
    testing::WriteFile(dir.File("ORRIS.INI"), text);
    return CheckHelpFile(host, "ORRIS", base, choices);
  }

  size_t FileCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                             std::filesystem::directory_iterator()));
  }

  // Must be declared before host, whose constructor takes its path: members are set up in the
  // order they are declared.
  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  HelpContents help;
  int count_change = 0;
};

TEST_F(HelpCheckTest, CleanFileListsFieldsRulesFormatAndDatabase) {
  help.use_index = "TRUE";
  help.index_count = 1;
  help.output_ext = ".MRG";
  // The first character is the delimiter, so the parts are ~ as separator and - as replacement,
  // and the T after them turns the leading separator on.
  help.output_options = "|~|-|T";
  HelpCheck c = Check();
  EXPECT_EQ(0, c.code) << c.report;
  EXPECT_EQ("", c.refusal);
  const char* kLines[] = {
      "Help file ORRIS.INI: title \"Test Run\"\n",
      "Output: \".MRG\" (MRG), separator \"~\", replacement \"-\", leading separator on\n",
      "Database: \"HAVEUSED.DBT\", 1 index(es)\n",
      "   1  @Lname 1                  1    1   10     10  U  Lname\n",
      "   2  @Fname 2|1                1   12    8      8  M  Fname, IDX 1\n",
      "Page headings: no count (help file line 5): headings are taken from the first page "
      "break\n",
      "Rules on: FL ZP\n",
      "  Parse \"Last, FirstName\"\n",
      "No warnings.\n",
  };
  for (const char* line : kLines)
    EXPECT_NE(std::string::npos, c.report.find(line)) << line << c.report;
  EXPECT_EQ(1u, FileCount());  // nothing written beside the help file
}

TEST_F(HelpCheckTest, EachDoubtfulSettingIsAWarning) {
  help.fields.push_back({"Phone", 3, 15, 7, 'H'});   // on line 3 of 1, overlaps nothing on line 1
  help.fields.push_back({"Middle", 1, 18, 4, 'T'});  // overlaps field 2 (12-19)
  // One code of each kind: FL comes on, XX is unknown, MO lacks its Mod# field, and fs, listed as
  // FS, switches nothing on. Of these only XX is a warning, one of the 4 expected.
  help.rule_line = "FL/XX/MO/fs/";
  help.output_ext = ".CSV";
  HelpCheck c = Check();
  EXPECT_EQ(1, c.code);
  const char* kWarnings[] = {
      "warning: rule code \"XX\" is not a rule code; it is ignored\n",
      "warning: field 3 \"Phone\" is on line 3, but there is 1 input file\n",
      "warning: field 2 \"@Fname 2|1\" and field 4 \"Middle\" overlap on line 1\n",
      "warning: output extension \".CSV\" is not one of .DIF.ASC.MRG.LTX: no record is written\n",
      "4 warning(s).\n",
  };
  for (const char* w : kWarnings) EXPECT_NE(std::string::npos, c.report.find(w)) << w << c.report;
  EXPECT_NE(std::string::npos,
            c.report.find("Asked for but off:\n  MO: needs Mod# at field 3 or later\n"
                          "  FS: switches nothing on\n"))
      << c.report;
}

TEST_F(HelpCheckTest, FieldBeyondEveryInputLineIsAWarning) {
  help.fields.push_back({"Far", 1, 40, 5, 'T'});
  // The second line is the longest: 11 columns up to the first name and 8 for MARY ANN make 19, so
  // column 40 lies beyond it.
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"SMITH      JOHN", "JONES      MARY ANN"}));
  HelpCheck c = Check("REP.TXT");  // the extension given is dropped
  EXPECT_EQ(1, c.code);
  EXPECT_NE(std::string::npos,
            c.report.find("Input file REP.DAT: 2 line(s), the longest 19 characters\n"));
  EXPECT_NE(std::string::npos, c.report.find("warning: field 3 \"Far\" starts at column 40, beyond "
                                             "every line of REP.DAT (the longest has 19)"))
      << c.report;
  // Numbered line files for more than one input file; a missing one is said.
  help.keys.push_back({"Key 2", 0, 1, 0, 'T'});
  // REP.2 is left out although REP.DAT is still there. The report stands in for a numbered file
  // only with Break on, and here it is off, so the warning must come.
  testing::WriteFile(dir.File("REP.1"), CrLf({"SMITH"}));
  c = Check("REP");
  EXPECT_NE(std::string::npos, c.report.find("Input file REP.1: 1 line(s)")) << c.report;
  EXPECT_NE(std::string::npos, c.report.find("warning: input file REP.2 cannot be opened"));
}

TEST_F(HelpCheckTest, RefusalEndsWithTheRunsCodeAndLine) {
  help.fields[0].column = 300;
  HelpCheck c = Check();
  EXPECT_EQ(22, c.code);
  EXPECT_EQ("", c.report);
  EXPECT_EQ("ferrule: ORRIS.INI line 22: Column not 0 to 255 (exit 22)", c.refusal);
  HelpCheck missing = CheckHelpFile(host, "NONE", "");
  EXPECT_EQ(2, missing.code);
  EXPECT_EQ("ferrule: NONE.INI: File not found (exit 2)", missing.refusal);
}

// Mistakes a run takes without a word: each warning names the help file's
// line and the fix. The help file has one input file, so field i's name is
// on line 14 + 6 + 6 (i - 1).
TEST_F(HelpCheckTest, SilentMistakesAreWarnedWithTheLineAndTheFix) {
  struct Case {
    const char* what;
    std::function<void(HelpContents&, OutputChoices&, int&)> change;
    std::string warning;
  } kCases[] = {
      {"a role number that is not the field's",
       [](HelpContents& h, OutputChoices&, int&) { h.fields[1].name = "@Fname 5"; },
       "warning: help file line 26: field 2 \"@Fname 5\" makes field 5 the Fname field; the "
       "number is the number of the field that plays the role: write \"@Fname 2\" on this "
       "field, or move the name to field 5\n"},
      {"a field count one too low",
       [](HelpContents& h, OutputChoices&, int& change) {
         // The count says 2, so the first line of the third block, 14 + 6 + 12 = 32, is read where
         // the rule line is expected.
         h.fields.push_back({"@Src 3", 0, 0, 0, 'T'});
         h.rule_line = "FL/SO/";
         change = -1;
       },
       "warning: help file line 2: the field count 2 looks too low: help file line 32, read as "
       "the rule line (\"@Src 3\"), begins a field block; with 1 more field(s) the count is 3: "
       "write that on line 2\n"},
      {"a zip field on line 0",
       [](HelpContents& h, OutputChoices&, int&) {
         h.fields.push_back({"Zip", 0, 0, 5, 'Z'});
       },
       "warning: help file line 32: zip field 3 \"Zip\" is on line 0, which is never cut, so the "
       "ZP rule never fills it and the zip stays in field 2: put it on the line of field 2 at a "
       "column past the end of that line, as the bundled ORRIS.INI does\n"},
      {"a title wider than the band",
       [](HelpContents& h, OutputChoices&, int&) { h.title = std::string(36, 'T'); },
       "warning: help file line 1: the title \"" + std::string(36, 'T') +
           "\" has 36 characters; the title band shows 35 and cuts the rest: shorten it\n"},
      {"--header-row without ASC",
       [](HelpContents&, OutputChoices& c, int&) { c.header_row = true; },
       "warning: --header-row writes the field names only before ASC output, and help file line "
       "12 selects \".DIF\": it is ignored; drop it, or select .ASC on line 12\n"},
  };
  for (const Case& c : kCases) {
    // Each case starts again from the same contents, choices and count, or the changes of the case
    // before would add their own warnings.
    help = HelpContents{};
    help.fields = {{"@Lname 1", 1, 1, 10, 'U'}, {"@Fname 2|1", 1, 12, 8, 'M'}};
    help.rule_line = "FL/ZP/";
    OutputChoices choices;
    count_change = 0;
    c.change(help, choices, count_change);
    HelpCheck check = Check({}, choices);
    EXPECT_EQ(1, check.code) << c.what << check.report;
    EXPECT_NE(std::string::npos, check.report.find(c.warning)) << c.what << check.report;
  }
}

TEST_F(HelpCheckTest, OverlapsARuleNeedsAndZipFieldsToFillAreNoWarning) {
  // The address runs into the phone's area code, which FP takes off it;
  // the zip lies past the end of the line for ZP to fill.
  help.fields = {{"@StrAdr 1", 1, 1, 14, 'U'},
                 {"@HPhone 2", 1, 11, 12, 'H'},
                 {"City", 1, 24, 10, 'U'},
                 {"Zip", 1, 60, 5, 'Z'}};
  help.rule_line = "FP/ZP/";
  // The address covers columns 1 to 14 and the phone 11 to 22, so they share 11 to 14. The line
  // has 40 characters and the zip starts at 60.
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"1 MAIN ST 318-555-0123 METAIRIE LA 70005"}));
  HelpCheck c = Check("REP");
  EXPECT_EQ(0, c.code) << c.report;
  // The fields stay as they are: without FP no rule needs the shared columns, and the overlap
  // becomes a warning.
  help.rule_line = "ZP/";
  c = Check("REP");
  EXPECT_NE(std::string::npos,
            c.report.find("warning: field 1 \"@StrAdr 1\" and field 2 \"@HPhone 2\" overlap"))
      << c.report;
}

TEST_F(HelpCheckTest, PageBreaksInsideListingsAndTheFillAsTheTerminalShowsIt) {
  help.brk = "TRUE";
  help.blanks = "TRUE";
  help.input_ext = ".TXT";
  help.fields = {{"Name", 1, 1, 10, 'U'}};
  testing::WriteFile(dir.File("REP.TXT"),
                     CrLf({"HEAD", "\f", "1 A", "\f", "HEAD", "2 B", "\fHEAD", "3 C"}));
  HelpCheck c = Check("REP");
  EXPECT_NE(std::string::npos, c.report.find("Blanks on, fill \"\u2591\"")) << c.report;
  EXPECT_NE(std::string::npos,
            c.report.find("Page breaks inside listings: 2 (the first on line 4 of REP.TXT)\n"))
      << c.report;
  EXPECT_NE(std::string::npos,
            c.report.find("warning: REP.TXT line 4: 2 page break(s) inside listings, and help "
                          "file line 5 gives no page heading count"))
      << c.report;
  // The 1 after TRUE is the heading count the warning asked for, so the same report now passes
  // without one.
  help.brk = "TRUE 1";
  c = Check("REP");
  EXPECT_EQ(0, c.code) << c.report;
  EXPECT_NE(std::string::npos,
            c.report.find("Page headings: 1 line(s) after each page break inside a listing "
                          "(help file line 5)\n"))
      << c.report;
}

}  // namespace
}  // namespace ferrule
