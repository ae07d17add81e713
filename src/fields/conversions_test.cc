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
      {"MCDONALD'S", "McDonald's"},  // the apostrophe is not a delimiter
      {"ST. JOHN'S RD", "St. John's Rd"},
      // The capitals of names: after O' and D', after Mc, after a hyphen,
      // and the numerals and company forms written whole.
      {"O'BRIEN", "O'Brien"},
      {"D'AMICO, ANNA", "D'Amico, Anna"},
      {"O'NEIL-MCKINNEY", "O'Neil-McKinney"},
      {"SMITH-JONES, MARY-KATE", "Smith-Jones, Mary-Kate"},
      {"MCKINNEY III", "McKinney III"},
      {"HENRY II, IV", "Henry II, IV"},
      {"ACME, LLC. LLP,PLLC L.L.C.", "Acme, LLC. LLP,PLLC L.L.C."},
      {"MC MCA MCAB", "Mc Mca McAb"},  // Mc before two letters or more
      {"JOHN'S O'", "John's O'"},      // a possessive; an apostrophe at the end
      {"APT 3-B -X", "Apt 3-B -x"},    // a hyphen that begins a word raises nothing
      {"LLCX IIII", "Llcx Iiii"},
      {"A--B SMITH- -", "A--B Smith- -"},
      {"MARY-JO-ANN O'NEIL-MCKAY", "Mary-Jo-Ann O'Neil-McKay"},
      {"#12B", "#12b"},
      {"john smith", "John smith"},  // later first letters keep their case
      {"(ABC);DEF:GHI,JKL", "(Abc);Def:Ghi,Jkl"},
      {"x", "X"},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.after, ToMixedCase(c.before)) << c.before;
}

// 'a' to 'z' and the accented small letters with a capital in code page
// 437 are raised, whatever the length of the text and wherever in it they
// stand; every other byte stays.
TEST(ConversionsTest, UpperCaseRaisesTheLettersOfCodePage437) {
  struct Case {
    std::string before;
    std::string after;
  } kCases[] = {
      {"", ""},
      {"smith", "SMITH"},
      {"abcdefghijklmnopqrstuvwxyz @[`{ 0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ @[`{ 0123456789"},
      {"the quick brown fox jumps", "THE QUICK BROWN FOX JUMPS"},
      // Accented letters in the first sixteen characters, past them and in
      // the last few; \x8B (i diaeresis) has no capital.
      {"caf\x82 au lait, cr\x8Bme br\x81l\x82"
       "e et \x84",
       "CAF\x90 AU LAIT, CR\x8BME BR\x9AL\x90"
       "E ET \x8E"},
      {"\x87\x91\x94\x86\xA4 and some more text", "\x80\x92\x99\x8F\xA5 AND SOME MORE TEXT"},
      {"\x7F\xFF\x90\xA5"
       "already upper",
       "\x7F\xFF\x90\xA5"
       "ALREADY UPPER"},
  };
  for (const Case& c : kCases) {
    std::string out = "left over";
    ToUpperCaseCp437(c.before, out);
    EXPECT_EQ(c.after, out) << c.before;
  }
}

// Length alone decides, so a number that already has its dashes is 11 characters long and passes
// unchanged.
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
      // A ZIP+4 is kept where it is, and moves whole from the field before.
      {"NEW ORLEANS LA", "70112-1234", "NEW ORLEANS LA", "70112-1234"},
      {"NEW ORLEANS LA", "701121234", "NEW ORLEANS LA", "701121234"},
      {"MINDEN LA 71055-0466", "", "MINDEN LA", "71055-0466"},
      {"MINDEN LA 710550466", "", "MINDEN LA", "710550466"},
      {"71055-0466", "", "", "71055-0466"},
      {"MINDEN LA 71055-0466", "7105", "MINDEN LA", "71055-0466"},
      // Digits that are no ZIP+4 as before: the last six, or the four.
      {"APT 1271055-0466", "", "APT 1271055-0466", "0466"},
      {"LA 1710550466", "", "LA 1710550466", "550466"},
      {"LA 7105-0466", "", "LA 7105-0466", "0466"},
      {"NEW ORLEANS LA", "70112 1234", "NEW ORLEANS LA", ""},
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
