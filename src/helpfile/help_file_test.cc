// The reading alone: what it sets and what it reports to its sink, with no
// screen drawn. The whole reading as a run shows it is tested with the
// driver's steps.

#include "helpfile/help_file.h"

#include <gtest/gtest.h>

#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

using testing::HelpContents;

std::vector<std::string> ScreenRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(screen.RowBytes(row));
  return rows;
}

TEST(ReadHelpSettingsTest, ReportsWhatItShowsInReadingOrderAndDrawsNothing) {
  HelpContents help;
  help.title = "  Customers  ";
  help.blanks = "D";  // the trace pause
  help.keys = {{"Key One", 0, 1, 4, 'T'}};
  help.fields = {{"@Lname 2", 1, 1, 10, 'M'}, {"Phone", 1, 11, 10, 'H'}};
  help.output_ext = ".XYZ";
  help.rule_line = "ZP/";
  SettingsRun t;
  const std::vector<std::string> before = ScreenRows(t.host.screen());
  ASSERT_EQ(-1, t.Read(help));

  // clang-format off
  const std::vector<std::string> shown = {
      "reading", "title  Customers ",
      "trace", "trace", "trace", "trace", "trace",  // lines 4 to 8
      "trace",                                      // the database path
      "trace",                                      // the input extension
      "trace", "no output .XYZ",                    // the output line
      "key Key One", "trace",                       // the key block
      "number 2", "trace", "trace",                 // the field blocks
      "trace",                                      // the rule line
  };
  // clang-format on
  EXPECT_EQ(shown, t.parts.shown.lines);
  EXPECT_EQ(before, ScreenRows(t.host.screen()));
  EXPECT_TRUE(t.host.pauses.empty());
  EXPECT_TRUE(t.host.signals.empty());

  EXPECT_EQ(13 + 6 + 12 + 1, t.parts.line);
  EXPECT_EQ(" Customers ", t.parts.settings.opts.title);
  EXPECT_EQ(2, t.parts.settings.roles[kLname]);
  EXPECT_TRUE(t.parts.settings.rules[kRuleZP]);
  EXPECT_EQ("@Lname 2", t.notes.field_names[1]);
  EXPECT_EQ("ZP/", t.notes.rule_line);
}

TEST(ReadHelpSettingsTest, SaysWhyBeforeEndingAndNothingForAFileNotThere) {
  HelpContents ltx = TwoFields();
  ltx.output_ext = ".LTX";
  struct Case {
    std::string_view name;
    std::vector<std::string> lines;  // empty: no help file
    int code;
    std::string_view last_shown;  // empty: nothing shown
  };
  const Case kCases[] = {
      {"too many fields", SettingsRun::With(TwoFields(), kFieldCountLine, "61"), 11,
       "too many ORRIS.INI"},
      {"too many files", SettingsRun::With(TwoFields(), 3, "4"), 11, "too many ORRIS.INI"},
      {"LTX without Blanks", SettingsRun::Lines(ltx), kAbnormalEndCode, "ltx without blanks"},
      {"not there", {}, 2, ""},
  };
  for (const Case& c : kCases) {
    SettingsRun t;
    const int code = c.lines.empty() ? t.EndCode([&] { ReadHelpSettings(t.host, t.parts.reading); })
                                     : t.Read(c.lines);
    EXPECT_EQ(c.code, code) << c.name;
    if (c.last_shown.empty())
      EXPECT_TRUE(t.parts.shown.lines.empty()) << c.name;
    else
      EXPECT_EQ(c.last_shown, t.parts.shown.lines.back()) << c.name;
    // The counts stay those of the last reading that passed.
    EXPECT_EQ(26, t.parts.settings.opts.field_count) << c.name;
    EXPECT_EQ(3, t.parts.settings.opts.input_file_count) << c.name;
  }
}

}  // namespace
}  // namespace ferrule
