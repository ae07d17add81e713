/*
 * Tests the field conversions with tables of inputs and expected texts. Mixed case and nine-digit
 * grouping depend on the text alone. FormatPhone and FormatZip also work on the RunState: the
 * first may set the record's area code flag, the second may shorten the field before the zip.
 * Their tests therefore check the state as well as the returned text, and set the role or rule
 * they need before converting.
 */
#include "fields/conversions.h"

#include <gtest/gtest.h>

#include "platform/scripted_host.h"

namespace ferrule {
namespace {

// Digits count as word characters: in #12B the word starts at 1, so the B is lowered.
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

// "(318 555-0123" matches no common form. Without its dash, and with the bracket blanked and
// trimmed, it is "318 5550123", whose 11 characters take the layout with a leading digit and give
// "3(18 )555-0123". "318/555/0123" keeps 12 characters, fits no layout and leaves the flag alone.
TEST(ConversionsTest, PhoneOfTheHomePhoneField) {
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
  ScriptedHost host;
  RunState run(host);
  WritableSettings(run).roles[kHPhone] = 7;
  for (const Case& c : kCases) {
    // FormatPhone never clears the flag, so without this reset one case's true would carry over to
    // the next.
    run.record.area_code = false;
    EXPECT_EQ(c.after, FormatPhone(run, c.before, 7)) << c.before;
    EXPECT_EQ(c.area_code, run.record.area_code) << c.before;
  }
}

// Field 8 does not have the HPhone role, so its numbers are formatted alike but leave the flag
// alone.
TEST(ConversionsTest, PhoneOfAnotherFieldDropsAreaCodeWithoutTheFlag) {
  ScriptedHost host;
  RunState run(host);
  WritableSettings(run).roles[kHPhone] = 7;
  EXPECT_EQ("555-1234", FormatPhone(run, "504-555-1234", 8));
  EXPECT_EQ("(318)555-1234", FormatPhone(run, "318-555-1234", 8));
  EXPECT_FALSE(run.record.area_code);
  run.record.area_code = true;  // only ever switched on
  EXPECT_EQ("555-1234", FormatPhone(run, "5551234", 7));
  EXPECT_TRUE(run.record.area_code);
}

// The backward scan stops after six digits, so "APT 1234567" yields 234567. Only a run of exactly
// five is erased from the previous field, together with the character before it. A zip that is not
// five characters long is replaced even when nothing is found, which is how "70112-1234" becomes
// empty.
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
  ScriptedHost host;
  RunState run(host);
  WritableSettings(run).rules[kRuleZP] = true;
  for (const Case& c : kCases) {
    // Entry 4 is the field just before the zip's index 5.
    run.record.values[4] = c.prev_before;
    EXPECT_EQ(c.zip_after, FormatZip(run, c.zip_before, 5))
        << c.prev_before << " | " << c.zip_before;
    EXPECT_EQ(c.prev_after, run.record.values[4]) << c.prev_before << " | " << c.zip_before;
  }
}

// The ZP rule is not switched on here, so the result relies on its initial setting being off.
TEST(ConversionsTest, ZipStaysWithTheRuleOff) {
  ScriptedHost host;
  RunState run(host);
  run.record.values[4] = "NEW ORLEANS LA 70112";
  EXPECT_EQ("", FormatZip(run, "", 5));
  EXPECT_EQ("70112-1234", FormatZip(run, "70112-1234", 5));
  EXPECT_EQ("NEW ORLEANS LA 70112", run.record.values[4]);
}

// Index 1 has no previous field: "7011" gives an empty result, while "70112" returns early for its
// five characters. Entry 0 ends in five digits, so a scan that reached it would show.
TEST(ConversionsTest, ZipInFirstPlaceSeesAnEmptyPreviousField) {
  ScriptedHost host;
  RunState run(host);
  WritableSettings(run).rules[kRuleZP] = true;
  run.record.values[0] = "LA 70112";  // entry 0 is outside the table
  EXPECT_EQ("", FormatZip(run, "7011", 1));
  EXPECT_EQ("70112", FormatZip(run, "70112", 1));
  EXPECT_EQ("LA 70112", run.record.values[0]);
}

}  // namespace
}  // namespace ferrule
