/*
 * Tests CheckHelpFile end to end on help files that carry a line pattern section. Each test writes
 * a listing or report into a temporary directory, then calls Check, which writes the help file
 * with the section appended and runs the check over it. The assertions look for pieces of the
 * report text, so wording, counts and help-file line numbers must match exactly, while the order
 * of the pieces is not tested.
 */
#include "helpfile/line_check.h"

#include <gtest/gtest.h>

#include "helpfile/help_check.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;

class LineCheckTest : public ::testing::Test {
 protected:
  LineCheckTest() : host(dir.path()) {}

  HelpCheck Check(const testing::HelpContents& help, const std::string& section,
                  const std::string& base) {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help) + section);
    return CheckHelpFile(host, "ORRIS", base);
  }

  // Must stay declared before host: members are built in this order, and host takes dir's path.
  testing::TempDir dir;
  ScriptedHost host{dir.path()};
};

const char kSection[] =
    "[Line patterns]\r\nRecord 1: 1-3 digit\r\nHeader 1: 1 \"SLS \"\r\n"
    "Clear 1: /^\\*\\*/\r\nGroup: 2\r\n";

TEST_F(LineCheckTest, EachLineOfAListingIsMarkedAndCounted) {
  testing::HelpContents help;
  help.fields = {{"Name", 1, 5, 10, 'U'}, {"@SlsPer 2", 1, 5, 3, 'U'}};
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"SLS JRB", "001 ANNE", "** 1", "", "END"}));
  HelpCheck c = Check(help, kSection, "REP");
  const char* kLines[] = {
      "Line patterns:\n",
      "  line 34: Record 1: 1-3 digit\n",
      "  line 36: Clear 1: /^\\*\\*/\n",
      "  group fields: 2\n",
      "Listing 1, REP.DAT, the first 5 of 5 line(s):\n",
      "  group header |SLS JRB  [SlsPer \"JRB\"]\n",
      "  record       |001 ANNE\n",
      "  group end    |** 1\n",
      "  blank        |\n",
      "  other        |END\n",
      "Listing 1: 1 record(s), 1 group header, 1 group end, 1 blank, 1 other\n",
  };
  for (const char* line : kLines)
    EXPECT_NE(std::string::npos, c.report.find(line)) << line << c.report;
  EXPECT_EQ(0, c.code) << c.report;
}

TEST_F(LineCheckTest, AnUnsplitReportIsCutIntoListingsAndUnequalCountsWarn) {
  testing::HelpContents help;
  help.brk = "TRUE";
  help.input_ext = ".TXT";
  help.keys = {{"Key 1", 1, 1, 3, 'N'}, {"Key 2", 2, 1, 3, 'N'}};
  help.fields = {{"Name", 1, 5, 10, 'U'}, {"@SlsPer 2", 1, 5, 3, 'U'}};
  // No REP.1 or REP.2 is written, so the check has to cut the report itself. The lines up to each
  // form feed are dropped as headings, leaving listing 1 with two records and listing 2 with one.
  testing::WriteFile(dir.File("REP.TXT"),
                     CrLf({"heading", "\f", "SLS JRB", "001 ANNE", "002 PAUL", "START REPORT 2",
                           "heading 2", "\f", "001 X", "", "END"}));
  // Counts are compared only between listings that have patterns, so listing 2 needs a Record
  // statement of its own.
  const std::string section = std::string(kSection) + "Record 2: 1-3 digit\r\n";
  HelpCheck c = Check(help, section, "REP");
  EXPECT_NE(std::string::npos,
            c.report.find("Listing 1, REP.TXT (the report, not split yet), the first 3 of 3"))
      << c.report;
  EXPECT_NE(std::string::npos, c.report.find("Listing 2: 1 record(s), 0 group header, 0 group "
                                             "end, 1 blank, 1 other\n"))
      << c.report;
  EXPECT_NE(std::string::npos,
            c.report.find("warning: listing 2 holds 1 record(s), listing 1 2: the run would go "
                          "out of step\n"))
      << c.report;
  EXPECT_EQ(1, c.code);
}

TEST_F(LineCheckTest, AListingWithoutARecordWarns) {
  testing::HelpContents help;
  help.fields = {{"Name", 1, 5, 10, 'U'}};
  // Neither line has a digit in column 1. The lines themselves matter: a listing with no lines
  // gives no such warning.
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"ABC", "DEF"}));
  HelpCheck c = Check(help, "[Line patterns]\r\nRecord 1: 1 digit\r\n", "REP");
  EXPECT_NE(std::string::npos,
            c.report.find("warning: listing 1: no line is a record by its patterns\n"))
      << c.report;
}

}  // namespace
}  // namespace ferrule
