/*
 * Checks the whole-number conversion with a table, and the line reader on small files written for
 * each test. A reader test puts its text in H.INI and reads it through HelpLines; several also
 * compare the line counter, since messages take their line from it. Endings with an I/O error are
 * checked by their code.
 */
#include "helpfile/help_lines.h"

#include <gtest/gtest.h>

#include "helpfile/whole_number.h"
#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

TEST(WholeNumberTest, ConvertsOrNamesTheFailingPosition) {
  struct Case {
    std::string_view text;
    int fail;  // 0: converts
    int value;
  };
  // A failure gives a position counted from 1 and the value 0: "12|1" fails at 3. A number outside
  // -32768 to 32767 fails at 1, however long it is.
  static constexpr Case kCases[] = {
      {"12", 0, 12},       {"-5", 0, -5},
      {"+7", 0, 7},        {"007", 0, 7},
      {"32767", 0, 32767}, {"-32768", 0, -32768},
      {"", 1, 0},          {"x", 1, 0},
      {"+", 2, 0},         {"12|1", 3, 0},
      {"1 2", 2, 0},       {"32768", 1, 0},
      {"-32769", 1, 0},    {"99999999999999999999999", 1, 0},
      {"1.5", 2, 0},
  };
  for (const Case& c : kCases) {
    // No row expects -1, so a conversion that left the value untouched would fail its row.
    int value = -1;
    EXPECT_EQ(c.fail, ConvertWholeNumber(c.text, &value)) << "text '" << c.text << "'";
    EXPECT_EQ(c.value, value) << "text '" << c.text << "'";
  }
}

struct LinesRun : HelpDir {
  HelpLines Open(std::string_view text) {
    testing::WriteFile(dir.File("H.INI"), text);
    return HelpLines(parts.reading, OpenTextReader(host, "H.INI"));
  }
  ReadingParts parts{"H.INI"};
};

TEST(HelpLinesTest, NumberSkipsLinesWithoutNumberAndCountsThem) {
  LinesRun t;
  HelpLines lines = t.Open(testing::CrLf({"", "   ", "  42  trailing words", "7"}));
  EXPECT_EQ(42, lines.Number());
  EXPECT_EQ(3, t.parts.line);
  EXPECT_EQ(3, lines.number_line());
  EXPECT_EQ(7, lines.Number());
  EXPECT_EQ(4, t.parts.line);
}

TEST(HelpLinesTest, TabsSeparateLikeBlanks) {
  LinesRun t;
  HelpLines lines = t.Open(testing::CrLf({"\t5\tcomment"}));
  EXPECT_EQ(5, lines.Number());
}

TEST(HelpLinesTest, NumberFromRestOfLineTakesNextLineWhenRestIsBlank) {
  LinesRun t;
  HelpLines lines = t.Open(testing::CrLf({".FRL", "9", "after"}));
  std::string first = lines.Line();
  EXPECT_EQ(9, lines.NumberFrom(first.substr(4)));
  EXPECT_EQ(2, t.parts.line);
  EXPECT_EQ("after", lines.Line());
}

TEST(HelpLinesTest, TextThatIsNotAWholeNumberEndsWith106) {
  for (std::string_view bad : {"12abc", ".DIF", "40000", "-"}) {
    LinesRun t;
    HelpLines lines = t.Open(testing::CrLf({bad}));
    EXPECT_EQ(106, testing::EndCode([&] { (void)lines.Number(); })) << bad;
  }
}

TEST(HelpLinesTest, EndOfFileWhereANumberIsDueEndsWith106) {
  LinesRun t;
  HelpLines lines = t.Open(testing::CrLf({"  "}));
  EXPECT_EQ(106, testing::EndCode([&] { (void)lines.Number(); }));
}

TEST(HelpLinesTest, LetterIsUpperCasedAndBlankForEmptyLine) {
  LinesRun t;
  HelpLines lines = t.Open(testing::CrLf({"text", "", "7x"}));
  EXPECT_EQ('T', lines.Letter());
  EXPECT_EQ(' ', lines.Letter());
  EXPECT_EQ('7', lines.Letter());
}

TEST(HelpLinesTest, TextIsCutAndLinesPastTheEndAreEmptyAndUncounted) {
  LinesRun t;
  HelpLines lines = t.Open("ABCDEFG\r\nlast\x1Aignored\r\n");
  EXPECT_EQ("ABCD", lines.Text(4));
  EXPECT_EQ("last", lines.Line());
  EXPECT_EQ("", lines.Line());
  EXPECT_EQ(2, t.parts.line);
}

}  // namespace
}  // namespace ferrule
