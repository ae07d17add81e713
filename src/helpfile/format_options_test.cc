/*
 * Checks how the options text for ASC and MRG output is taken apart and when it is refused. The
 * accepted cases fill the settings with other values before the parser runs, so a value it fails
 * to write shows up. The refused cases expect the run to end with the help-file line as its code
 * and the settings to remain as they were.
 */
#include <gtest/gtest.h>

#include "helpfile/help_file.h"
#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

// Only positions 2 and 4 count: in the last case the tab separates, z quotes, and the rest of the
// text is ignored.
TEST(AscOptionsTest, SecondCharacterSeparatesAndFourthQuotes) {
  struct Case {
    std::string_view options;
    char separator, quote;
  };
  static constexpr Case kCases[] = {
      {"", ',', '"'},
      {"/;/'/", ';', '\''},
      {"/;/'", ';', '\''},
      {"x\tyz and more", '\t', 'z'},
  };
  for (const Case& c : kCases) {
    ReadingParts t;
    t.settings.opts.asc_separator = '#';
    t.settings.opts.quote = '#';
    ParseAscOptions(t.reading, c.options);
    EXPECT_EQ(c.separator, t.settings.opts.asc_separator) << c.options;
    EXPECT_EQ(c.quote, t.settings.opts.quote) << c.options;
  }
}

// Three characters reach only as far as the closing delimiter, so there is no fourth one to read
// as the quote.
TEST(AscOptionsTest, TextTooShortForTheQuoteIsRefused) {
  for (std::string_view options : {"/", "/;", "/;/"}) {
    ReadingParts t;
    t.line = 12;
    EXPECT_EQ(12, t.EndCode([&] { ParseAscOptions(t.reading, options); })) << options;
    EXPECT_EQ(" Ln; (ASC options not 4 chars)", t.error.text) << options;
    // The length is tested before either value is stored, so the separator is still the comma.
    EXPECT_EQ(',', t.settings.opts.asc_separator) << options;
  }
}

// The first character is the delimiter for the rest. In '||'|'T it is the apostrophe, which allows
// a separator of two bars.
TEST(MrgOptionsTest, DelimitedPartsGiveSeparatorReplacementAndFlag) {
  struct Case {
    std::string_view options;
    std::string_view separator, replacement;
    bool leading;
  };
  static constexpr Case kCases[] = {
      {"", "\\", "/", false},
      {"|~|-|T", "~", "-", true},
      {"|~|-|t", "~", "-", false},  // only upper-case T
      {"|~|-|", "~", "-", false},
      {"|~|-", "~", "-", false},
      {"'||'|'T", "||", "|", true},
      {"|;;;;;;|ab|T", ";;;;", "ab", true},  // each cut to 4 characters
      {"|~||T", "~", "", true},              // an empty replacement deletes
  };
  for (const Case& c : kCases) {
    ReadingParts t;
    t.settings.opts.mrg_separator = "#";
    t.settings.opts.mrg_replacement = "#";
    // Starting from the opposite value proves that the flag is written in both directions.
    t.settings.opts.mrg_leading = !c.leading;
    ParseMrgOptions(t.reading, c.options);
    EXPECT_EQ(c.separator, t.settings.opts.mrg_separator) << c.options;
    EXPECT_EQ(c.replacement, t.settings.opts.mrg_replacement) << c.options;
    EXPECT_EQ(c.leading, t.settings.opts.mrg_leading) << c.options;
  }
}

// A replacement that contains the separator would bring back what it replaces, and an empty
// separator would match everywhere. In ||-|T the second bar closes the first part at once, so the
// separator is empty.
TEST(MrgOptionsTest, SettingsThatWouldNeverFinishAReplacementAreRefused) {
  struct Case {
    std::string_view options;
    std::string_view error_text;
  };
  static constexpr Case kCases[] = {
      {"|~|a~b|T", " Ln; (MRG replacement has sep)"},
      {"|~|~|", " Ln; (MRG replacement has sep)"},
      {"|", " Ln; (MRG separator empty)"},
      {"||-|T", " Ln; (MRG separator empty)"},
  };
  for (const Case& c : kCases) {
    ReadingParts t;
    t.line = 12;
    EXPECT_EQ(12, t.EndCode([&] { ParseMrgOptions(t.reading, c.options); })) << c.options;
    EXPECT_EQ(c.error_text, t.error.text) << c.options;
    EXPECT_EQ("12" + std::string(c.error_text), t.BoxLastLine()) << c.options;
    // Both tests come before the three assignments, so the backslash is still set.
    EXPECT_EQ("\\", t.settings.opts.mrg_separator) << c.options;
  }
}

}  // namespace
}  // namespace ferrule
