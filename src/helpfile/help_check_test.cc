#include "helpfile/help_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scripted_host.h"
#include "support/help_file_builder.h"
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

  HelpCheck Check(const std::string& base = {}) {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    return CheckHelpFile(host, "ORRIS", base);
  }

  size_t FileCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                             std::filesystem::directory_iterator()));
  }

  testing::TempDir dir;
  ScriptedHost host;
  HelpContents help;
};

TEST_F(HelpCheckTest, CleanFileListsFieldsRulesFormatAndDatabase) {
  help.use_index = "TRUE";
  help.index_count = 1;
  help.output_ext = ".MRG";
  help.output_options = "|~|-|T";
  HelpCheck c = Check();
  EXPECT_EQ(0, c.code) << c.report;
  EXPECT_EQ("", c.refusal);
  const char* kLines[] = {
      "Help file ORRIS.INI: title \"Test Run\"\n",
      "Output: \".MRG\" (MRG), separator \"~\", replacement \"-\", leading separator on\n",
      "Database: \"HAVEUSED.DBT\", 1 index(es)\n",
      "   1  @Lname 1                  1    1   10  U  Lname\n",
      "   2  @Fname 2|1                1   12    8  M  Fname, IDX 1\n",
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

}  // namespace
}  // namespace ferrule
