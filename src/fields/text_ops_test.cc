/*
 * Checks the text operations with small tables, mostly at their edges: empty texts, missing
 * occurrences, and positions or counts outside the text.
 */
#include "fields/text_ops.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(TextOpsTest, WordsAreRunsOfNonSpaces) {
  // Leading, trailing and doubled spaces add no words, and punctuation does not separate: "A,B.C"
  // is one word.
  struct Case {
    const char* text;
    int words;
  } kCases[] = {
      {"", 0}, {"    ", 0}, {"JOHN", 1}, {" JOHN A B ", 3}, {"A  B", 2}, {"A,B.C", 1},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.words, WordCount(c.text)) << '"' << c.text << '"';
}

TEST(TextOpsTest, CountCharAndPosOfNth) {
  EXPECT_EQ(0, CountChar("", '&'));
  EXPECT_EQ(2, CountChar("A & B & C", '&'));
  // The length returned for too few occurrences can equal a real position: 5 is also what a match
  // on the fifth character would give.
  struct Case {
    const char* text;
    int n;
    int pos;
  } kCases[] = {
      {"a b c", 1, 2}, {"a b c", 2, 4},
      {"a b c", 3, 5},   // fewer occurrences: the length
      {"", 1, 0},        // the length of an empty text
      {"a b c", 0, 0}, {"a b c", -1, 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.pos, PosOfNth(c.text, ' ', c.n)) << c.text << " n=" << c.n;
}

TEST(TextOpsTest, PadRightCutsOrPads) {
  EXPECT_EQ("ab    ", PadRight("ab", 6));
  EXPECT_EQ("abcdef", PadRight("abcdefgh", 6));
  EXPECT_EQ("", PadRight("abc", 0));
  // A negative width has to be caught before the cast to size_t, where -3 would become a huge
  // length.
  EXPECT_EQ("", PadRight("abc", -3));
}

TEST(TextOpsTest, GentlePositionsNeverFail) {
  // The results are computed while the table is built, so an operation that threw would end the
  // test before the comparisons. Position 0 leaves the count alone: deleting 2 removes "AB", not
  // just "A".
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
      {"delete inside", DeleteText("ABCDEF", 2, 2), "ADEF"},
      {"delete past the end", DeleteText("ABCDEF", 5, 10), "ABCD"},
      {"delete after the end", DeleteText("ABCDEF", 9, 1), "ABCDEF"},
      {"delete before the start", DeleteText("ABCDEF", 0, 2), "CDEF"},
      {"insert inside", InsertText("ABCD", "-", 3), "AB-CD"},
      {"insert at the end", InsertText("ABCD", "-", 5), "ABCD-"},
      {"insert far after the end", InsertText("ABCD", "-", 99), "ABCD-"},
      {"insert before the start", InsertText("ABCD", "-", -4), "-ABCD"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.want, c.got) << c.what;
}

}  // namespace
}  // namespace ferrule
