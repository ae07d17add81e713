/*
 * Pins down the edge cases of the text operations: empty input, widths of zero or less, positions
 * outside the text, and blanks around the eight-byte steps of TrimView. Most tests are tables of
 * input and expected text whose loop prints the failing case, so a new case is a new row.
 */
#include "core/text_ops.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(TextOpsTest, WordsAreRunsOfNonSpaces) {
  struct Case {
    const char* text;
    int words;
  } kCases[] = {
      {"", 0}, {"    ", 0}, {"JOHN", 1}, {" JOHN A B ", 3}, {"A  B", 2}, {"A,B.C", 1},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.words, WordCount(c.text)) << '"' << c.text << '"';
}

// With pad = (36 - 20) / 2 = 8, 20 characters get 9 fills on the left and the 7 that still fit on
// the right. A text exactly as wide as the field still gets one fill in front and loses its last
// character.
TEST(TextOpsTest, CenterTextKeepsLeftMarginPadPlusOne) {
  struct Case {
    size_t len;
    int width;
    std::string want;
  } kCases[] = {
      {19, 36, std::string(9, '=') + std::string(19, 'x') + std::string(8, '=')},
      {20, 36, std::string(9, '=') + std::string(20, 'x') + std::string(7, '=')},
      {36, 36, "=" + std::string(35, 'x')},
      {40, 36, std::string(36, 'x')},
      {0, 4, "===="},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.want, CenterText(std::string(c.len, 'x'), c.width, '=')) << c.len;
}

TEST(TextOpsTest, TrimTouchesBlanksOnly) {
  EXPECT_EQ("a b", Trim("  a b  "));
  EXPECT_EQ("", Trim("    "));
  EXPECT_EQ("\ta\t", Trim(" \ta\t "));
  EXPECT_EQ("", RepeatChar(0, 'x'));
  EXPECT_EQ("xxx", RepeatChar(3, 'x'));
  EXPECT_EQ("  7", RightAligned(7, 3));
  // A number wider than the field is never cut, so columns shift rather than lose digits.
  EXPECT_EQ("1234", RightAligned(1234, 3));
}

// The view steps over blanks a word at a time: every split of blanks and
// text around the eight-byte steps must give what one byte at a time gives.
TEST(TextOpsTest, TrimViewMatchesTheByteByByteTrimForEveryRunOfBlanks) {
  // Up to 18 blanks a side covers no, one and two whole eight-byte steps, with a remainder of up
  // to two.
  for (size_t lead = 0; lead <= 18; ++lead) {
    for (size_t body = 0; body <= 10; ++body) {
      for (size_t tail = 0; tail <= 18; ++tail) {
        std::string text = std::string(lead, ' ') + std::string(body, 'x') + std::string(tail, ' ');
        // Below three characters the middle index would fall on an edge of the body, and the blank
        // would be trimmed.
        if (body > 2) text[lead + body / 2] = ' ';  // a blank inside stays
        std::string want = text;
        while (!want.empty() && want.front() == ' ') want.erase(0, 1);
        while (!want.empty() && want.back() == ' ') want.pop_back();
        // Bytes around the view, as a field cut from a record line has.
        const std::string line = "##" + text + "##";
        // The view starts two bytes into the line, and a read past either end would meet a '#',
        // which is no blank and would change the result.
        const std::string_view got = TrimView(std::string_view(line).substr(2, text.size()));
        ASSERT_EQ(want, got) << lead << "/" << body << "/" << tail;
      }
    }
  }
}

TEST(TextOpsTest, PadRightCutsOrPads) {
  EXPECT_EQ("ab    ", PadRight("ab", 6));
  EXPECT_EQ("abcdef", PadRight("abcdefgh", 6));
  EXPECT_EQ("", PadRight("abc", 0));
  EXPECT_EQ("", PadRight("abc", -3));
}

// A start before the text does not shorten the count: position -5 with count 2 still gives both
// characters of AB.
TEST(TextOpsTest, GentlePositionsNeverFail) {
  struct Case {
    const char* what;
    std::string got, want;
  } kCases[] = {
      {"sub inside", SubText("ABCDEF", 2, 3), "BCD"},
      {"sub runs past the end", SubText("ABCDEF", 5, 10), "EF"},
      {"sub after the end", SubText("ABCDEF", 7, 2), ""},
      {"sub before the start", SubText("ABCDEF", 0, 2), "AB"},
      {"sub far before the start", SubText("AB", -5, 2), "AB"},
      {"sub of a negative count", SubText("ABCDEF", 2, -1), ""},
      {"insert inside", InsertText("ABCD", "-", 3), "AB-CD"},
      {"insert at the end", InsertText("ABCD", "-", 5), "ABCD-"},
      {"insert far after the end", InsertText("ABCD", "-", 99), "ABCD-"},
      {"insert before the start", InsertText("ABCD", "-", -4), "-ABCD"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.want, c.got) << c.what;
}

}  // namespace
}  // namespace ferrule
