/*
 * Checks how a listing's lines are matched and sorted into kinds. Two helpers build a pattern, one
 * from column tests and one from an expression, and both kinds go through the same Matches call.
 * Expressions may be decided by a column check alone, by the engine, or by both in turn, so the
 * cases are chosen to reach each path and are compared with the system's regcomp. Tests that match
 * an expression need a build with the engine, since Compile otherwise returns null.
 */
#include "core/line_patterns.h"

#include <gtest/gtest.h>
#include <regex.h>

namespace ferrule {
namespace {

using H = ColumnTest::Holds;

// Matches reads only the compiled columns. Without the CompileColumnTests call they would be
// empty, and an empty set of columns matches every line.
LinePattern Tests(std::vector<ColumnTest> tests) {
  LinePattern p;
  p.tests = std::move(tests);
  CompileColumnTests(p);
  return p;
}

// A refused expression is reported here but the pattern is still returned. With a null regex
// Matches falls back to the empty columns and accepts every line, so later failures in the same
// test may only follow from this one.
LinePattern Regex(const std::string& expression) {
  LinePattern p;
  std::string error;
  p.regex = LineRegex::Compile(expression, &error);
  EXPECT_TRUE(p.regex) << expression << ": " << error;
  return p;
}

TEST(LinePatternsTest, ColumnTestsHoldOnEveryColumnOfTheirRange) {
  // For kText the length of the text counts, not `last`: "12 DEALS" from column 4 needs 3 + 8 = 11
  // bytes, and "** 12 DEAL" has 10. The other tests read missing columns as blanks, so "1045"
  // fails a digit test of columns 1 to 6.
  struct Case {
    ColumnTest test;
    std::string_view line;
    bool holds;
  };
  // clang-format off
  const Case kCases[] = {
      {{1, 6, H::kDigit, ""}, "104501 GUIDRY", true},
      {{1, 6, H::kDigit, ""}, "10450A GUIDRY", false},
      {{1, 6, H::kDigit, ""}, "1045", false},            // past the end: a blank
      {{8, 8, H::kLetter, ""}, "104501 GUIDRY", true},
      {{8, 8, H::kLetter, ""}, "104501 1UIDRY", false},
      {{7, 7, H::kBlank, ""}, "104501 GUIDRY", true},
      {{40, 45, H::kBlank, ""}, "104501 GUIDRY", true},   // past the end: blanks
      {{1, 3, H::kNonBlank, ""}, "** 12", false},
      {{1, 2, H::kNonBlank, ""}, "** 12", true},
      {{1, 1, H::kText, "SALESPERSON:"}, "SALESPERSON: JRB", true},
      {{4, 4, H::kText, "12 DEALS"}, "** 12 DEALS", true},
      {{4, 4, H::kText, "12 DEALS"}, "** 12 DEAL", false},
      {{1, 1, H::kText, "salesperson:"}, "SALESPERSON: JRB", false},  // case counts
  };
  // clang-format on
  for (const Case& c : kCases)
    EXPECT_EQ(c.holds, Matches(Tests({c.test}), c.line)) << c.line << " at " << c.test.first;
}

TEST(LinePatternsTest, RegularExpressionsMatchWithOrWithoutALiteralOpening) {
  struct Case {
    const char* expression;
    std::string_view line;
    bool matches;
  };
  const Case kCases[] = {
      {"^[0-9]{6} ", "104501 GUIDRY", true},
      {"^[0-9]{6} ", "** 12 DEALS", false},
      {"^SALESPERSON: [A-Z]{3}", "SALESPERSON: JRB  TEAM A", true},
      {"^SALESPERSON: [A-Z]{3}", "SALESPERSON: 12", false},
      {"^SALESPERSONS?:", "SALESPERSON: JRB", true},  // the S may be absent
      {"^ab|^cd", "cd", true},                        // an alternation: no opening
      {"TOTAL", "** 12 DEALS  TOTAL 131,400.00", true},
      {"^\\*\\*", "** 12", true},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.matches, Matches(Regex(c.expression), c.line)) << c.expression << " " << c.line;
}

// The opening tested before the library, and the whole expression where
// the opening is all of it, decide as the library does.
TEST(LinePatternsTest, ExpressionsDecideAsTheLibraryDoes) {
  // Each form stops the column check at a different place. "^a.c" is decided by three columns
  // alone; "^ab?c" checks only the a and leaves the rest to the engine; "^a{0}b" adds no column
  // for the a, so b is wanted in column 1; "^[[:digit:]]{2}" goes wholly to the engine. A new form
  // handled by Opening belongs in this list.
  const char* kExpressions[] = {
      "^[0-9]{6} ",
      "^[0-9]{6} [0-9]{2} ",
      "^SALESPERSON: ",
      "^\\*\\* ",
      "^ +[0-9]+ UNITS",
      "^--- [A-Z]{3} +TEAM [A-Z] ---$",
      "^a.c",
      "^a.*",
      "^[^ ]{2}x",
      "^[]a]b",
      "^ab?c",
      "^a{2,}b",
      "^a{0}b",
      "^x*y",
      "^[a-]{2}",
      "^[[:digit:]]{2}",
      "^ab$",
      "^(ab|cd)e",
      "^\\.x",
      "TOTAL",
  };
  const char* kLines[] = {
      "104601 GUIDRY",
      "104601 90 EXCEL",
      "SALESPERSON: JRB",
      "** 3 DEALS",
      "   3 UNITS  41,250",
      "--- JRB  TEAM A ---",
      "abc",
      "aXc more",
      "a",
      "",
      "q1x",
      "]b",
      "ab",
      "ac",
      "abc",
      "aab",
      "aaab",
      "b",
      "y",
      "xxy",
      "a-",
      "--",
      "12",
      "ab",
      "abe",
      "cde",
      ".x",
      "TOTAL 5",
  };
  for (const char* e : kExpressions) {
    regex_t re;
    // REG_NOSUB is enough because only match or no match is compared.
    ASSERT_EQ(0, regcomp(&re, e, REG_EXTENDED | REG_NOSUB)) << e;
    LinePattern p = Regex(e);
    for (const char* line : kLines)
      EXPECT_EQ(regexec(&re, line, 0, nullptr, 0) == 0, Matches(p, line)) << e << " on " << line;
    regfree(&re);
  }
}

TEST(LinePatternsTest, ABadExpressionSaysWhy) {
  std::string error;
  // An unclosed bracket passes ReadsAsWritten and is refused by the engine in its own words, so
  // the test asks only for some reason.
  EXPECT_FALSE(LineRegex::Compile("^[0-9", &error));
  EXPECT_FALSE(error.empty());
}

// What the engine cannot match in bounded time and memory, and the forms
// it would read otherwise than POSIX does, are refused with what to write.
TEST(LinePatternsTest, ExpressionsBeyondTheEngineAreRefusedWithTheReason) {
  struct Case {
    const char* expression;
    const char* reason;
  };
  // The first three reasons come from the engine by way of EngineRefusal; the last four are found
  // by ReadsAsWritten before the engine is called. The texts are compared exactly.
  const Case kCases[] = {
      {"^([A-Z]+) \\1", "back-references are not matched: \\1"},
      {"((((a{1,100}){1,100}){1,100}){1,100})", "repetition too large: {1,100}"},
      {"(.{0,40}){40}x", "repetition too large: {40}"},
      {"^[0-9]{6", "repetition not closed: {6"},
      {"^a{2,x}", "repetition not closed: {2,x}"},
      {"a{,5}", "repetition {,5}: write {0,5}"},
      {"\\<TOTAL\\>", "\\< is not matched: use \\b"},
  };
  for (const Case& c : kCases) {
    std::string error;
    EXPECT_FALSE(LineRegex::Compile(c.expression, &error)) << c.expression;
    EXPECT_EQ(c.reason, error) << c.expression;
  }
  // Braces inside a bracket are letters.
  EXPECT_TRUE(Matches(Regex("^[{]x"), "{x"));
}

// A pattern that costs a backtracking matcher time exponential in the line
// gives its answer on the longest line a listing holds.
TEST(LinePatternsTest, NestedAlternativesMatchALongLine) {
  const std::string line = std::string(254, 'a');
  // The column check stops at the first group, so it demands nothing and the engine has to read
  // the whole line.
  EXPECT_FALSE(Matches(Regex("^(a|aa)*(a|b)*c"), line));
  EXPECT_TRUE(Matches(Regex("^(a|aa)*(a|b)*$"), line));
  EXPECT_FALSE(Matches(Regex("(a*)*b"), line));
}

// Report lines are code page 437: a byte above 127 is one column, matched
// by "." and by itself.
TEST(LinePatternsTest, BytesAboveAsciiAreOneColumnEach) {
  // The closing "$" sends the line on to the engine after the column check. The literals are split
  // because a hex escape would otherwise take in the E that follows.
  EXPECT_TRUE(Matches(Regex("^N.EZ$"),
                      "N\xa5"
                      "EZ"));
  // Without "$" the column check decides alone, so this covers bytes above 127 as indexes into the
  // sets.
  EXPECT_TRUE(Matches(Regex("^N\xa5"
                            "EZ"),
                      "N\xa5"
                      "EZ"));
  // Five columns are demanded and the line has four bytes, so its length alone refuses it.
  EXPECT_FALSE(Matches(Regex("^N..EZ"),
                       "N\xa5"
                       "EZ"));
}

TEST(LinePatternsTest, HeadersComeFirstThenGroupEndsThenRecords) {
  ListingPatterns listing;
  listing.header.push_back(Tests({{1, 1, H::kText, "SALESPERSON:"}}));
  listing.clear.push_back(Tests({{1, 1, H::kText, "**"}}));
  listing.record.push_back(Tests({{1, 6, H::kDigit, ""}}));
  listing.record.push_back(Regex("^X[0-9]+"));  // an alternative
  struct Case {
    std::string_view line;
    LineKind kind;
  };
  const Case kCases[] = {
      {"SALESPERSON: JRB", LineKind::kHeader},
      {"** 12 DEALS", LineKind::kGroupEnd},
      {"104501 GUIDRY", LineKind::kRecord},
      {"X17", LineKind::kRecord},
      {"", LineKind::kBlank},
      {"    ", LineKind::kBlank},
      {"END OF REPORT", LineKind::kOther},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.kind, ClassifyLine(listing, c.line)) << c.line;

  ListingPatterns headers_only;
  headers_only.header = listing.header;
  // With no record pattern a line that is neither header nor group end is a record, even the empty
  // one that counted as blank above.
  EXPECT_EQ(LineKind::kRecord, ClassifyLine(headers_only, ""));
  EXPECT_EQ(LineKind::kHeader, ClassifyLine(headers_only, "SALESPERSON: KWF"));
}

}  // namespace
}  // namespace ferrule
