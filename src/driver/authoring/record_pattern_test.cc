/*
 * Feeds hand-made lines to ProposeRecordPattern and compares the text that RecordPatternLines
 * makes of the result, with `opening` left empty throughout.
 */
#include "driver/authoring/record_pattern.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

struct Case {
  const char* what;
  std::vector<std::string> lines;
  const char* statement;  // "" when none is proposed
};

TEST(RecordPatternTest, ProposesOnlyWhenMostLinesShareDigitsAndSomeDoNot) {
  // In the second case two of the four text lines have a digit in column 7: exactly half, which is
  // not enough.
  const std::vector<Case> cases = {
      {"every line a record", {"1001 A", "1002 B", "1003 C"}, ""},
      {"no shape shared by most", {"ALPHA 1", "BETA", "GAMMA", "DELTA 22", ""}, ""},
      {"header, blank and total",
       {"GROUP X", "", "1001 A", "1002 B", "1003 C", "** 3"},
       "Record 1: 1-4 digit, 5 blank"},
      {"digits after a letter, no blank past them",
       {"A10X", "B20Y", "TOTAL"},
       "Record 2: 2-3 digit"},
      {"page headings left out",
       {"ACME       PAGE   2", "12 A", "13 B", ""},
       "Record 2: 1-2 digit, 3 blank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingShape shape;
    shape.lines = c.lines;
    RecordPattern p;
    const bool proposed = ProposeRecordPattern(shape, &p);
    EXPECT_EQ(*c.statement != '\0', proposed);
    if (proposed) {
      // Index 7 is the digit after "Record ", so the expected text also sets the listing number,
      // which must be a single digit.
      const int listing = c.statement[7] - '0';
      EXPECT_EQ(c.statement, RecordPatternLines(p, listing).back());
    }
  }
}

TEST(RecordPatternTest, CommentCountsTheLinesSeen) {
  ListingShape shape;
  // Five of the six lines hold text, so 3 matches pass 2.5; the blank line still counts among the
  // 3 that do not match.
  shape.lines = {"SALESPERSON: JRB", "", "104601 A", "104602 B", "104603 C", "** 3 DEALS"};
  RecordPattern p;
  ASSERT_TRUE(ProposeRecordPattern(shape, &p));
  EXPECT_EQ(
      "; Listing 1: 3 of 6 lines hold digits in columns 1-6, 3 do not (group headers, "
      "totals, blank lines...): only the first are records.",
      RecordPatternLines(p, 1).front());
}

}  // namespace
}  // namespace ferrule
