#include "fields/conversions.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrule {
namespace {

TEST(ConversionsTest, MixedCaseLowersTheRestOfEachWord) {
  struct Case {
    const char* before;
    const char* after;
  } kCases[] = {
      {"JOHN SMITH", "John Smith"},
      {"MCDONALD'S", "Mcdonald's"},  // the apostrophe is not a delimiter
      {"O'BRIEN", "O'brien"},
      {"ST. JOHN'S RD", "St. John's Rd"},
      {"#12B", "#12b"},
      {"john smith", "John smith"},  // later first letters keep their case
      {"(ABC);DEF:GHI,JKL", "(Abc);Def:Ghi,Jkl"},
      {"x", "X"},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.after, ToMixedCase(c.before)) << c.before;
}

TEST(ConversionsTest, NineCharactersAreGrouped324) {
  struct Case {
    const char* before;
    const char* after;
  } kCases[] = {
      {"123456789", "123-45-6789"}, {"ABCDEFGHI", "ABC-DE-FGHI"},  // any characters
      {"12345678", "12345678"},     {"123-45-6789", "123-45-6789"}, {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.after, FormatNineDigits(c.before)) << c.before;
}

// The conversions are functions of their texts: no host, no run.

TEST(ConversionsTest, PhoneFormsAndWhetherTheNumberCarriedAnAreaCode) {
  struct Case {
    const char* before;
    const char* after;
    bool area_code;
  } kCases[] = {
      {"504-555-1234", "555-1234", true},
      {"5551234", "555-1234", false},
      {"555 123", "555- 123", false},  // 7 characters are not cleaned
      {"1-555-1234", "1-555-1234", false},
      {"318-555-1234", "(318)555-1234", true},
      {"1-318-555-1234", "1(318)555-1234", true},
      // The common forms of a ten-digit number read as ddd-ddd-dddd.
      {"(504) 555-1234", "555-1234", true},
      {"(504)555-1234", "555-1234", true},
      {"(318)555-0123", "(318)555-0123", true},
      {"(318) 555-0123", "(318)555-0123", true},
      {"318.555.0123", "(318)555-0123", true},
      {"318 555 0123", "(318)555-0123", true},
      {"1 318 555 0123", "1(318)555-0123", true},
      {"+1 (318) 555-0123", "1(318)555-0123", true},
      {"+1-318-555-0123", "1(318)555-0123", true},
      {"1(318)555-0123", "1(318)555-0123", true},
      {"(318 555-0123", "3(18 )555-0123", true},  // no closing bracket: cleaned only
      {"318/555/0123", "318 555 0123", false},
      {"555-12", "55512", false},
      {"504", "", true},
      {"", "", false},
  };
  for (const Case& c : kCases) {
    std::string out = "old value";
    EXPECT_EQ(c.area_code, FormatPhone(c.before, out)) << c.before;
    EXPECT_EQ(c.after, out) << c.before;
    EXPECT_EQ(c.after, FormatPhone(c.before)) << c.before;
  }
}

TEST(ConversionsTest, ZipMovesOutOfThePreviousField) {
  struct Case {
    const char* prev_before;
    const char* zip_before;
    const char* prev_after;
    const char* zip_after;
  } kCases[] = {
      {"NEW ORLEANS LA 70112", "", "NEW ORLEANS LA", "70112"},
      {"70112", "", "", "70112"},
      {"APT 1234567", "", "APT 1234567", "234567"},
      {"NEW ORLEANS LA", "70112-1234", "NEW ORLEANS LA", ""},
      {"NEW ORLEANS LA 70112", "70113", "NEW ORLEANS LA 70112", "70113"},
      {"BOX 12", "", "BOX 12", "12"},
      {"LA 701123", "", "LA 701123", "701123"},
      {"", "7011", "", ""},
  };
  for (const Case& c : kCases) {
    std::string prev = c.prev_before;
    EXPECT_EQ(c.zip_after, FormatZip(c.zip_before, /*zp_rule=*/true, &prev))
        << c.prev_before << " | " << c.zip_before;
    EXPECT_EQ(c.prev_after, prev) << c.prev_before << " | " << c.zip_before;
  }
}

TEST(ConversionsTest, ZipStaysWithTheRuleOff) {
  std::string prev = "NEW ORLEANS LA 70112";
  EXPECT_EQ("", FormatZip("", /*zp_rule=*/false, &prev));
  EXPECT_EQ("70112-1234", FormatZip("70112-1234", /*zp_rule=*/false, &prev));
  EXPECT_EQ("NEW ORLEANS LA 70112", prev);
}

TEST(ConversionsTest, ZipWithNoFieldBeforeIt) {
  EXPECT_EQ("", FormatZip("7011", /*zp_rule=*/true, nullptr));
  EXPECT_EQ("70112", FormatZip("70112", /*zp_rule=*/true, nullptr));
}

}  // namespace
}  // namespace ferrule
