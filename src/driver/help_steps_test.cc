/*
 * Runs the whole help file stage on written help files and checks what ends up in the run, on the
 * screen and in the host's lists of pauses, signals and questions. Many tests change a single line
 * of a two-field file and look at the setting it feeds. Others plant settings or record values
 * beforehand, which shows what a reading overwrites and what it leaves alone. A result of -1 means
 * the stage returned to its caller; otherwise the result is the code the program ended with.
 */
#include "driver/help_steps.h"

#include <gtest/gtest.h>

#include "helpfile/file_names.h"
#include "support/help_steps_fixture.h"

namespace ferrule {
namespace {

using testing::HelpContents;

TEST(ReadHelpFileTest, ReadsEveryLineIntoTheRun) {
  HelpContents help;
  help.title = "  Customers  ";
  help.keys = {{"Deal key", 0, 3, 5, 'x'}};
  help.fields = {{"Name", 1, 1, 20, 'u'}, {"@Lname 5|1", 2, 21, 10, 'T'}, {"Zip", 3, 255, 0, 'z'}};
  help.brk = "TRUE";
  help.dups = "TRUEX";
  help.dups_in_log = "true";
  help.use_index = " TRUE";
  help.index_count = 2;
  help.db_path = "C:\\DB\\USED";
  help.input_ext = ".STD";
  help.output_ext = ".ASC";
  help.output_options = "/;/'/";
  help.rule_line = "ZP/";
  ReaderRun t;
  t.run.args = {"rep.txt"};
  ASSERT_EQ(-1, t.Read(help));

  const Options& o = t.run.settings.opts;
  // The blanks around the title are trimmed and one is put back on each side.
  EXPECT_EQ(" Customers ", o.title);
  EXPECT_EQ(3, o.field_count);
  EXPECT_EQ(1, o.input_file_count);
  EXPECT_FALSE(o.blanks);
  EXPECT_TRUE(o.brk);
  EXPECT_TRUE(o.dups);  // only four characters are read
  EXPECT_FALSE(o.dups_in_log);
  // The leading blank is one of the four characters compared, so the option reads as " TRU" and
  // stays off. The index count on its own line is stored all the same.
  EXPECT_FALSE(o.use_index_file);
  EXPECT_EQ(2, o.index_count);
  EXPECT_EQ("C:\\DB\\USED", o.database_path);
  EXPECT_EQ(".STD", o.input_ext);
  EXPECT_EQ(".ASC", o.output_ext);
  // In /;/'/ the slashes only delimit: the separator is ; and the quote is '.
  EXPECT_EQ(';', o.asc_separator);
  EXPECT_EQ('\'', o.quote);

  const FieldLayout& key = t.run.settings.keys[1];
  EXPECT_EQ(0, key.line);
  EXPECT_EQ(3, key.column);
  EXPECT_EQ(5, key.length);
  EXPECT_EQ('X', key.type);
  const FieldLayout& zip = t.run.settings.fields[3];
  EXPECT_EQ(3, zip.line);
  EXPECT_EQ(255, zip.column);
  EXPECT_EQ(0, zip.length);
  EXPECT_EQ('Z', zip.type);
  EXPECT_EQ('U', t.run.settings.fields[1].type);
  // In "@Lname 5|1" the 5 becomes the role's field number and the 1 picks the index key that gets
  // the same 5. The number is taken as written, although the keyword stands in block 2 and the
  // file has three fields.
  EXPECT_EQ(5, t.run.settings.roles[kLname]);
  EXPECT_EQ(5, t.run.settings.index_key_field[1]);
  EXPECT_TRUE(t.run.settings.rules[kRuleZP]);

  // 13 lines come before the blocks, then one key block of 6 lines, three field blocks of 6 and
  // the rule line, 38 in all.
  EXPECT_EQ(13 + 6 + 18 + 1, t.run.help_line);
  // The extension is dropped from both names, but only the input name is put in upper case.
  EXPECT_EQ("rep", t.run.base_name);
  EXPECT_EQ("REP", t.run.input_name);
  EXPECT_FALSE(t.run.go_again);
  EXPECT_EQ(std::vector<std::string>({"HelpFile read Successfully ? (Y/N)", "Is This OK? (Y/N)"}),
            t.host.questions);

  // The title band: 13 fill characters, the title, 12 fill characters.
  EXPECT_EQ(std::string(13, '\xCD') + " Customers " + std::string(12, '\xCD'),
            t.host.screen().RowBytes(19).substr(20, 36));
  // RowBytes is cut from offset 0 and At counts from 1, so offset 20 above and column 21 here are
  // the same cell.
  EXPECT_EQ(kAttrFrame, t.host.screen().At(21, 19).attr);
  EXPECT_EQ(kAttrNormal, t.host.screen().TextAttr());
}

TEST(ReadHelpFileTest, OptionIsTrueOnlyForFourUpperCaseLetters) {
  struct Case {
    std::string_view line;
    bool value;
  };
  static constexpr Case kCases[] = {
      {"TRUE", true}, {"TRUEST", true}, {"true", false},  {" TRUE", false},
      {"TRU", false}, {"", false},      {"FALSE", false},
  };
  for (const Case& c : kCases) {
    ReaderRun t;
    ASSERT_EQ(-1, t.Read(ReaderRun::With(TwoFields(), 5, std::string(c.line)))) << c.line;
    EXPECT_EQ(c.value, t.run.settings.opts.brk) << c.line;
  }
}

// The page heading count after the Break value; any other text there is
// ignored as it always was.
TEST(ReadHelpFileTest, BreakLineMayEndWithAPageHeadingCount) {
  struct Case {
    std::string_view line;
    bool brk;
    int heading_lines;
  };
  // The count may follow TRUE directly or after blanks, but it must be a number standing by itself
  // from 0 to 255: 3x, 256 and -2 all give 0. In "TRUEX 4" the X comes before the number, so the 4
  // is not taken.
  static constexpr Case kCases[] = {
      {"TRUE", true, 0},
      {"TRUE 5", true, 5},
      {"TRUE   3 heading lines", true, 3},
      {"TRUE5", true, 5},
      {"TRUEX 4", true, 0},
      {"FALSE 5", false, 0},
      {"TRUE split first", true, 0},
      {"TRUE 3x", true, 0},
      {"TRUE 256", true, 0},
      {"TRUE 255", true, 255},
      {"TRUE -2", true, 0},
  };
  for (const Case& c : kCases) {
    ReaderRun t;
    ASSERT_EQ(-1, t.Read(ReaderRun::With(TwoFields(), 5, std::string(c.line)))) << c.line;
    EXPECT_EQ(c.brk, t.run.settings.opts.brk) << c.line;
    EXPECT_EQ(c.heading_lines, t.run.settings.page_heading_lines) << c.line;
  }
}

TEST(ReadHelpFileTest, BlanksLineGivesFillTextAndTracePause) {
  struct Case {
    std::string_view line;
    bool blanks, trace;
    std::string_view fill;
  };
  // The text after TRUE is trimmed and loses its first and last character, then is cut to four:
  // 'ab cd' becomes ab cd and then ab c. With nothing after TRUE the fill is the single character
  // B0.
  static constexpr Case kCases[] = {
      {"TRUE", true, false, "\xB0"},
      {"TRUE\"*\"", true, false, "*"},
      {"TRUE   \"*\"   ", true, false, "*"},
      {"TRUE 'ab cd' ", true, false, "ab c"},  // cut to 4 characters
      {"TRUE *", true, false, ""},             // no delimiters left around it
      {"DEBUG \"*\"", false, true, "#"},       // not Blanks: the fill stays
      {"FALSE \"*\"", false, false, "#"},
  };
  for (const Case& c : kCases) {
    ReaderRun t;
    // A planted fill tells a setting that was kept from one that was written anew.
    WritableSettings(t.run).opts.blank_fill = "#";
    ASSERT_EQ(-1, t.Read(ReaderRun::With(TwoFields(), 4, std::string(c.line)))) << c.line;
    EXPECT_EQ(c.blanks, t.run.settings.opts.blanks) << c.line;
    EXPECT_EQ(c.trace, t.run.settings.opts.trace_pause) << c.line;
    EXPECT_EQ(c.fill, t.run.settings.opts.blank_fill) << c.line;
  }
}

TEST(ReadHelpFileTest, TracedStepsPauseEightyMilliseconds) {
  HelpContents help = TwoFields();
  // A single D is enough to turn the trace pause on.
  help.blanks = "D";
  help.keys = {{"Key One", 0, 1, 4, 'T'}};
  ReaderRun t;
  ASSERT_EQ(-1, t.Read(help));
  // Lines 4 to 8, the database path, both extension lines, one key block,
  // two field blocks and the rule line.
  EXPECT_EQ(std::vector<int>(12, 80), t.host.pauses);
  EXPECT_EQ("Reading Help file Ln..:", MainRow(t.host.screens_at_pauses[0], 1));
  // Five option lines, the path and two extension lines take pauses 0 to 7, so index 8 is the key
  // block's pause, with its name on the message row.
  EXPECT_EQ("Key One", MainRow(t.host.screens_at_pauses[8], 5));
}

TEST(ReadHelpFileTest, FrlExtensionNeedsANumber) {
  ReaderRun ok;
  // Text after the number is ignored, and only .FRL is kept as the extension.
  EXPECT_EQ(-1, ok.Read(ReaderRun::With(TwoFields(), 11, ".FRL 12 lines")));
  EXPECT_EQ(".FRL", ok.run.settings.opts.input_ext);
  // Without it the next line, the output extension, is taken as the number.
  ReaderRun bad;
  EXPECT_EQ(106, bad.Read(ReaderRun::With(TwoFields(), 11, ".FRL")));
  EXPECT_EQ(kOutputLine, bad.run.help_line);
}

TEST(ReadHelpFileTest, FieldCountZeroPutsTheRuleLineAfterTheKeys) {
  HelpContents help;
  help.rule_line = "zp/";
  ReaderRun t;
  ASSERT_EQ(-1, t.Read(help));
  EXPECT_TRUE(t.run.settings.rules[kRuleZP]);
  // With no field blocks the count is 13 + 6 + 1. The lower-case rule text works like ZP/.
  EXPECT_EQ(20, t.run.help_line);
}

TEST(ReadHelpFileTest, EmptyTypeLineGivesABlankType) {
  ReaderRun t;
  // Blank lines are skipped where a number is expected, but an empty type line is taken as it
  // stands, so the lines after it keep their places.
  ASSERT_EQ(-1, t.Read(ReaderRun::With(TwoFields(), FieldLine(1, 5), "")));
  EXPECT_EQ(' ', t.run.settings.fields[1].type);
  EXPECT_EQ("", t.run.record.values[1]);
}

TEST(ReadHelpFileTest, OutputFormatChoosesOrKeepsFormatSettings) {
  struct Case {
    std::string_view line;
    char quote, asc_separator;
    std::string_view mrg_separator;
  };
  // Each format writes only its own settings. ASC without options takes a double quote and a
  // comma, while MRG without options takes a backslash as separator and leaves the quote as
  // planted.
  static constexpr Case kCases[] = {
      {".DIF /;/'", '"', '#', "#"},  // DIF always quotes with '"'
      {".DI", '"', '#', "#"},        // occurs at DIF's place
      {".ASC", '"', ',', "#"},       // empty ASC options: the defaults
      {".MRG |~|-|T", '\'', '#', "~"}, {".MRG", '\'', '#', "\\"},
  };
  for (const Case& c : kCases) {
    ReaderRun t;
    // These values differ from the defaults, so one that survives shows that the format did not
    // touch it.
    WritableSettings(t.run).opts.quote = '\'';
    WritableSettings(t.run).opts.asc_separator = '#';
    WritableSettings(t.run).opts.mrg_separator = "#";
    ASSERT_EQ(-1, t.Read(ReaderRun::With(TwoFields(), kOutputLine, std::string(c.line)))) << c.line;
    EXPECT_EQ(c.quote, t.run.settings.opts.quote) << c.line;
    EXPECT_EQ(c.asc_separator, t.run.settings.opts.asc_separator) << c.line;
    EXPECT_EQ(c.mrg_separator, t.run.settings.opts.mrg_separator) << c.line;
    EXPECT_TRUE(t.host.pauses.empty()) << c.line;
  }
}

TEST(ReadHelpFileTest, UnknownOutputWarnsAndReadingGoesOn) {
  // "DIF." does occur in the list of known extensions, but not where an entry starts, so it counts
  // as unknown.
  for (std::string_view ext : {".XYZ", "DIF.", ""}) {
    ReaderRun t;
    ASSERT_EQ(-1, t.Read(ReaderRun::With(TwoFields(), kOutputLine, std::string(ext)))) << ext;
    ASSERT_EQ(1u, t.host.screens_at_pauses.size()) << ext;
    const Screen& s = t.host.screens_at_pauses[0];
    std::string warning = "WARNING: NO OUTPUT with " + std::string(ext);
    // With an empty extension the warning ends in a blank, which the row read back does not have.
    warning.erase(warning.find_last_not_of(' ') + 1);
    EXPECT_EQ(warning, MainRow(s, 10)) << ext;
    EXPECT_EQ("Only: .DIF.ASC.MRG.LTX", MainRow(s, 11)) << ext;
    // The coloured part is 19 characters long and fills columns 20 to 38, so column 39 is the
    // first in the normal colour.
    EXPECT_EQ(kAttrWarning, s.At(20, 11).attr) << ext;
    EXPECT_EQ(kAttrNormal, s.At(39, 11).attr) << ext;  // "with"
    EXPECT_EQ(std::vector<int>{2000}, t.host.pauses) << ext;
    EXPECT_EQ(1u, t.host.signals.size()) << ext;
    // Both confirmation pages are still asked, since the warning does not end the reading.
    EXPECT_EQ(2u, t.host.questions.size()) << ext;
  }
}

TEST(ReadHelpFileTest, ReadingEmptiesTheRecordsFieldsAndKeysOfAnEarlierRun) {
  ReaderRun t;
  t.run.record.values[2] = "SMITH";
  t.run.record.values[3] = "beyond the count";
  // Keys are emptied up to the input file count, which is at least 1, so slot 1 is always covered.
  t.run.record.key_values[1] = "000123";
  ASSERT_EQ(-1, t.Read(TwoFields()));
  EXPECT_EQ("", t.run.record.values[2]);
  EXPECT_EQ("", t.run.record.key_values[1]);
  EXPECT_EQ("beyond the count", t.run.record.values[3]);  // not a field of this run
}

TEST(ReadHelpFileTest, SecondReadingKeepsRolesAndRulesButClearsIndexKeys) {
  ReaderRun t;
  HelpContents first;
  first.fields = {{"@Fname 1|2", 1, 1, 10, 'M'}, {"@Lname 2", 1, 11, 10, 'M'}};
  first.rule_line = "FL/";
  t.run.args = {"REP", "FIRST"};
  t.WriteHelp(first, "FIRST.INI");
  t.host.keys = "YY";
  ReadHelpFile(t.run);
  EXPECT_EQ(1, t.run.settings.index_key_field[2]);

  HelpContents second = TwoFields();
  second.title = "Second";
  // The second help file replaces the first under the same name, so the reading finds it through
  // the name kept in the run.
  t.WriteHelp(second, "FIRST.INI");
  t.run.args = {"REP"};  // no argument 2: the name of the first run stays
  t.host.keys = "YYYY";
  ReadHelpFile(t.run);
  EXPECT_EQ(" Second ", t.run.settings.opts.title);
  // Role 1 comes from the first file's "@Fname 1|2". Its index key 2, which also held 1, is back
  // to 0 after the second reading.
  EXPECT_EQ(1, t.run.settings.roles[kFname]);
  EXPECT_EQ(2, t.run.settings.roles[kLname]);
  EXPECT_TRUE(t.run.settings.rules[kRuleFL]);
  EXPECT_EQ((std::array<int, 4>{}), t.run.settings.index_key_field);
  // Each reading asks two questions, so entries 0 and 1 belong to the first run and 2 and 3 to the
  // second.
  ASSERT_EQ(4u, t.host.screens_at_keys.size());
  EXPECT_EQ("Fname....:  1    \xBA Vehic Typ:  0", MainRow(t.host.screens_at_keys[2], 4));
  EXPECT_EQ("IDX 2....:  0    \xBA", MainRow(t.host.screens_at_keys[2], 10));
  EXPECT_EQ("Parse \"Last, FirstName\"", MainRow(t.host.screens_at_keys[3], 4));
}

TEST(ReadHelpFileTest, WildcardBaseNameIsChosenAfterTheRuleLine) {
  ReaderRun t;
  testing::WriteFile(t.dir.File("REPORT.STD"), "");
  t.run.args = {"REP*"};
  t.run.go_again = false;
  // A picks the only matching file by its letter, and the two Ys accept the confirmation pages.
  ASSERT_EQ(-1, t.Read(TwoFields(), "AYY"));
  EXPECT_TRUE(t.run.go_again);
  EXPECT_EQ("REPORT", t.run.input_name);
  // The base name carries the directory in front, while the input name is the bare file name
  // without its extension.
  EXPECT_EQ(DirectoryOf("REP", t.host.CurrentDirectory()) + "REPORT", t.run.base_name);
  EXPECT_EQ("Which File LETTER (X=Exit)?", t.host.questions.at(0));
}

}  // namespace
}  // namespace ferrule
