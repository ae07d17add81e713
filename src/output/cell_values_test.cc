/*
 * Checks how values of numeric fields are shaped for a spreadsheet and how quoted text is built.
 * Each table row gives a value, whether it must become a text cell, and the exact text to write.
 */
#include "output/cell_values.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// The near misses mark the limits of each form. "12  CR" stays text because only one blank before
// CR is dropped, which leaves "12 ". "-5-" and "(-5)" fail because the number inside an accounting
// negative must be unsigned, and "1234,000" because at most three digits may precede the first
// comma.
TEST(ShapeNumericValueTest, PlainGroupedAndOther) {
  struct Case {
    const char* value;
    bool as_text;
    const char* text;
  } kCases[] = {
      // plain numbers, written as they are
      {"", false, ""},
      {"12", false, "12"},
      {"-3", false, "-3"},
      {"+7", false, "+7"},
      {"10995.00", false, "10995.00"},
      {"12.", false, "12."},
      {".5", false, ".5"},
      {"02134", false, "02134"},
      {"123456789", false, "123456789"},
      // grouping commas dropped
      {"12,400.00", false, "12400.00"},
      {"-1,000", false, "-1000"},
      {"1,000,000", false, "1000000"},
      {"999,999.5", false, "999999.5"},
      // accounting negatives: the number with a minus
      {"(390.64)", false, "-390.64"},
      {"268.10-", false, "-268.10"},
      {"390.64CR", false, "-390.64"},
      {"390.64 CR", false, "-390.64"},
      {"12cr", false, "-12"},
      {"(1,390.64)", false, "-1390.64"},
      {"1,000.00-", false, "-1000.00"},
      {"(.5)", false, "-.5"},
      // not a number: a text cell, unchanged
      {"N/A", true, "N/A"},
      {"12-400", true, "12-400"},
      {"1,00", true, "1,00"},
      {"1234,000", true, "1234,000"},
      {",100", true, ",100"},
      {"1,000,00", true, "1,000,00"},
      {"(-5)", true, "(-5)"},
      {"-5-", true, "-5-"},
      {"()", true, "()"},
      {"CR", true, "CR"},
      {"12 CR-", true, "12 CR-"},
      {"12  CR", true, "12  CR"},
      {"(12", true, "(12"},
      {"12 400", true, "12 400"},
      {"-", true, "-"},
      {".", true, "."},
      {"1.2.3", true, "1.2.3"},
      {"12\"", true, "12\""},
      {"504-555-0142", true, "504-555-0142"},
      {"12/01/89", true, "12/01/89"},
  };
  for (const Case& c : kCases) {
    NumericCell cell = ShapeNumericValue(c.value);
    EXPECT_EQ(c.as_text, cell.as_text) << c.value;
    EXPECT_EQ(c.text, cell.text) << c.value;
  }
}

TEST(QuotedDoublingTest, QuotesInsideAreDoubled) {
  EXPECT_EQ("\"Crescent \"\"City\"\" Plumbing\"",
            QuotedDoubling("Crescent \"City\" Plumbing", '"'));
  EXPECT_EQ("\"\"", QuotedDoubling("", '"'));
  // A lone quote gives four: the opening one, the doubled one and the closing one.
  EXPECT_EQ("\"\"\"\"", QuotedDoubling("\"", '"'));
  // Only the chosen quote is doubled, so the double quotes around Jr stay single.
  EXPECT_EQ("'O''Neil \"Jr\"'", QuotedDoubling("O'Neil \"Jr\"", '\''));
}

}  // namespace
}  // namespace ferrule
