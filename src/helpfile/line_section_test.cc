/*
 * Reads generated help files with different text after the rule line and checks the patterns,
 * group fields or refusal that result. WithTail builds the lines from TwoListings plus a tail, and
 * SettingsRun reads them: Read gives -1 on success and the error number on a refusal. TwoListings
 * decides which statements are valid, since the cases count on two input files, three fields and
 * field 3 having no listing. A change there can alter the expected reasons.
 */
#include "helpfile/line_section.h"

#include <gtest/gtest.h>

#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

// Two input files; field 1 on listing 1, field 2 on listing 2, field 3 not
// cut from the input.
testing::HelpContents TwoListings() {
  testing::HelpContents help;
  help.keys = {{"Key 1", 1, 1, 6, 'N'}, {"Key 2", 2, 1, 6, 'N'}};
  help.fields = {{"Name", 1, 8, 20, 'U'}, {"@SlsPer 2", 2, 14, 3, 'U'}, {"Note", 0, 0, 0, 'T'}};
  return help;
}

// The help file with `tail` after the rule line; the line of the first
// line of `tail`.
std::vector<std::string> WithTail(const std::vector<std::string>& tail, int* first_line = nullptr) {
  std::vector<std::string> lines = HelpRun::Lines(TwoListings());
  // Taken before the insert, while the size still counts only the lines up to the rule line: with
  // 30 lines the tail begins at 31.
  if (first_line) *first_line = static_cast<int>(lines.size()) + 1;
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

// The marker here lacks its last s, so it does not open the section, and the Record line, which
// would be refused inside it, is passed over.
TEST(LineSectionTest, TextAfterTheRuleLineWithoutTheMarkerIsIgnoredAsBefore) {
  SettingsRun t;
  EXPECT_EQ(-1, t.Read(WithTail({"Record 1: anything at all", "notes", "[Line pattern]"})));
  EXPECT_FALSE(t.parts.settings.line_patterns.on);
  for (const ListingPatterns& l : t.parts.settings.line_patterns.listings) EXPECT_FALSE(l.any());
}

TEST(LineSectionTest, StatementsFillEachListingsPatternsAndTheGroupFields) {
  SettingsRun t;
  // The marker is accepted in capitals and with blanks around it. Group: 2 passes because field 2
  // is on listing 2, which has a Header.
  ASSERT_EQ(-1, t.Read(WithTail({"notes before the section stay ignored", "  [LINE PATTERNS]  ",
                                 "; a comment", "", "Record 1: 1-6 digit, 8 letter",
                                 "record 1: 1 \"X\\\"Y, Z\"", "Record 2: /^[0-9]{6} /",
                                 "Header 2: 1 \"SALESPERSON:\"",
                                 "Clear 2: 1-2 nonblank, 3 not blank", "Group: 2"})));
  const LinePatterns& p = t.parts.settings.line_patterns;
  ASSERT_TRUE(p.on);
  ASSERT_EQ(2u, p.listings[1].record.size());
  const std::vector<ColumnTest>& tests = p.listings[1].record[0].tests;
  ASSERT_EQ(2u, tests.size());
  EXPECT_EQ(1, tests[0].first);
  EXPECT_EQ(6, tests[0].last);
  EXPECT_EQ(ColumnTest::Holds::kDigit, tests[0].holds);
  EXPECT_EQ(ColumnTest::Holds::kLetter, tests[1].holds);
  EXPECT_EQ("X\"Y, Z", p.listings[1].record[1].tests[0].text);  // a comma inside the quotes
  EXPECT_EQ("Record 1: 1-6 digit, 8 letter", p.listings[1].record[0].source);
  EXPECT_TRUE(p.listings[1].header.empty());
  ASSERT_EQ(1u, p.listings[2].record.size());
  EXPECT_TRUE(p.listings[2].record[0].regex);
  EXPECT_TRUE(Matches(p.listings[2].record[0], "104501 X"));
  EXPECT_EQ(1u, p.listings[2].header.size());
  ASSERT_EQ(1u, p.listings[2].clear.size());
  EXPECT_EQ(ColumnTest::Holds::kNonBlank, p.listings[2].clear[0].tests[1].holds);
  EXPECT_FALSE(p.group_field[1]);
  EXPECT_TRUE(p.group_field[2]);
}

TEST(LineSectionTest, EveryReadingStartsTheSectionAfresh) {
  SettingsRun t;
  ASSERT_EQ(-1, t.Read(WithTail({"[Line patterns]", "Record 1: 1 digit"})));
  ASSERT_TRUE(t.parts.settings.line_patterns.on);
  // The same settings are read into again, this time without a marker, so patterns left from the
  // first reading would show up here.
  ASSERT_EQ(-1, t.Read(WithTail({})));
  EXPECT_FALSE(t.parts.settings.line_patterns.on);
  EXPECT_FALSE(t.parts.settings.line_patterns.listings[1].any());
}

TEST(LineSectionTest, StatementsThatCannotBeReadRefuseTheHelpFileAtTheirLine) {
  struct Case {
    std::string_view statement;
    std::string_view reason;  // as standard error says it
  };
  // Some cases fail later than they seem to: "Record: 1 digit" gets as far as the listing check
  // with -1 as its number, /^[0-9/ is closed by its slash but leaves the bracket open, and Group:
  // 1 is refused only after the last statement.
  const Case kCases[] = {
      {"Record 1 1 digit", "Pattern: no colon after the listing"},
      {"Record 3: 1 digit", "Pattern: listing not an input file"},
      {"Record: 1 digit", "Pattern: listing not an input file"},
      {"Records 1: 1 digit", "Pattern: not Record, Header, Clear or Group"},
      {"Record 1: 0 digit", "Pattern: column not 1 to 255"},
      {"Record 1: 5-3 digit", "Pattern: bad column range"},
      {"Record 1: 1 digt", "Pattern: not digit, letter, blank, nonblank or a text"},
      {"Record 1: 1 digit 2 letter", "Pattern: tests not separated by a comma"},
      {"Record 1: 1 \"open", "Pattern: text not closed"},
      {"Record 1:", "Pattern: no test"},
      {"Record 1: /^[0-9/", "Pattern: bad expression: "},
      {"Record 1: /^[0-9]", "Pattern: expression not closed by /"},
      {"Group: 4", "Group: not a field number"},
      {"Group: 3", "Group: field not cut from a listing"},
      {"Group: 1", "Group: listing 1 has no Header"},
  };
  for (const Case& c : kCases) {
    SettingsRun t;
    int first = 0;
    std::vector<std::string> lines =
        WithTail({"[Line patterns]", std::string(c.statement)}, &first);
    // The marker itself takes line first, so the statement stands at first + 1.
    EXPECT_EQ(first + 1, t.Read(lines)) << c.statement;
    EXPECT_EQ(first + 1, t.parts.error.number) << c.statement;
    EXPECT_NE(std::string::npos, t.BoxLastLine().find(" Ln; (")) << c.statement;
  }
  // The whole reason reaches standard error.
  for (const Case& c : kCases) {
    SettingsRun t;
    t.WriteHelp(WithTail({"[Line patterns]", std::string(c.statement)}));
    // If nothing is thrown, this stays empty and the search for the reason fails the test.
    std::string line;
    try {
      ReadHelpSettings(t.host, t.parts.reading);
    } catch (const ProgramEnd& end) {
      line = EndLine(end);
    }
    EXPECT_NE(std::string::npos, line.find(c.reason)) << line;
  }
}

}  // namespace
}  // namespace ferrule
