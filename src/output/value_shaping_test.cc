/*
 * Runs the three value-shaping functions over tables of values and compares what each leaves in
 * the string with the expected text. They change their argument in place, so each loop passes a
 * copy and keeps the case itself for the failure message. The test of a replacement holding the
 * separator checks bounds only.
 */
#include "output/value_shaping.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// The "||" case takes two passes: "|||" becomes "||||" and then "||", which still holds the
// separator and ends as "|".
TEST(RemoveSeparatorTest, ReplacesEverySeparator) {
  const std::string k254(254, 'x');
  struct Case {
    const char* name;
    std::string value, separator, replacement, expected;
  } kCases[] = {
      {"default backslash", "A\\B\\C", "\\", "/", "A/B/C"},
      {"no separator", "MAIN ST", "\\", "/", "MAIN ST"},
      {"empty value", "", "\\", "/", ""},
      {"two-character separator rescans", "|||", "||", "|", "|"},
      {"longer replacement", "A~B", "~", "--", "A--B"},
      {"empty replacement deletes", "A~B~", "~", "", "AB"},
      {"a value longer than 40 keeps its length", "\\" + std::string(49, 'x'), "\\", "/",
       "/" + std::string(49, 'x')},
      // The replacement would land at position 256 and is cut away.
      {"separator last of 255", k254 + "\\", "\\", "/", k254},
      // Inserted before the separator goes: the value is full for a moment
      // and loses its last character.
      {"separator inside 255", "\\" + k254, "\\", "/", "/" + std::string(253, 'x')},
      {"empty separator changes nothing", "A\\B", "", "/", "A\\B"},
  };
  for (const Case& c : kCases) {
    std::string value = c.value;
    RemoveSeparator(value, c.separator, c.replacement);
    EXPECT_EQ(c.expected, value) << c.name;
  }
}

// Each pass takes one '~' away and puts two in, so the separator cannot run out: "A~B" is "A~~B"
// after the first pass. The number of passes is left open.
TEST(RemoveSeparatorTest, ReplacementHoldingSeparatorStillEnds) {
  std::string value = "A~B";
  RemoveSeparator(value, "~", "~~");
  EXPECT_LE(value.size(), 255u);
  EXPECT_NE(std::string::npos, value.find('~'));
}

// Forty blanks are one run touching both ends, so nothing is left of them.
TEST(FoldSpacesTest, RunsOfBlanksBecomeOneAndNoneIsLeftAtAnEnd) {
  struct Case {
    std::string value, expected;
  } kCases[] = {
      {"MAIN   ST", "MAIN ST"},  {"  LEAD", "LEAD"}, {"TRAIL    ", "TRAIL"},
      {"BANK ", "BANK"},  // a value cut at a blank
      {"A B  C   D", "A B C D"}, {"", ""},           {std::string(40, ' '), ""},
  };
  for (const Case& c : kCases) {
    std::string value = c.value;
    FoldSpaces(value);
    EXPECT_EQ(c.expected, value) << '"' << c.value << '"';
  }
}

// A single blank counts as a value and stays, even in a text field.
TEST(FillEmptyTest, OnlyEmptyValuesAreFilled) {
  struct Case {
    std::string value;
    bool text_field;
    std::string expected;
  } kCases[] = {
      {"", true, "\xB0"},
      {"", false, "0"},
      {" ", true, " "},
      {"12", false, "12"},
  };
  for (const Case& c : kCases) {
    std::string value = c.value;
    FillEmpty(value, c.text_field, "\xB0");
    EXPECT_EQ(c.expected, value) << '"' << c.value << "\" text " << c.text_field;
  }
}

}  // namespace
}  // namespace ferrule
