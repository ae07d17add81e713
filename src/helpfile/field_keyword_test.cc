#include <gtest/gtest.h>

#include "helpfile/help_file.h"
#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

TEST(FieldKeywordTest, SetsRolesAndIndexKeys) {
  struct Case {
    std::string_view name;
    int role;   // the role expected to change, or -1 for none
    int value;  // its new field number
    int key;    // the index key expected to change, or -1
  };
  static constexpr Case kCases[] = {
      {"@Lname 5", kLname, 5, -1},
      {"@lname 5", kLname, 5, -1},  // the keyword is upper-cased
      {"@Cusid 1|2", kCusid, 1, 2},
      {"@Vin# 12|1 VIN", kVinNo, 12, 1},  // digits up to the bar count
      {"@ZPcode 61", kZPcode, 61, -1},    // any number is taken
      {"@ODate   7  ", kODate, 7, -1},
      {"@C 4", kCusid, 4, -1},        // C begins CUSID in the keyword list
      {"@Name 5", -1, 0, -1},         // inside FNAME, at no role's start
      {"@Name 5|3", -1, 5, 3},        // no role, but the index key is set
      {"@Lname", -1, 0, -1},          // no blank: no keyword
      {"@Lname|2", -1, 0, -1},        // no blank, with a valid key: ignored
      {"@Surname 4|1", -1, 0, -1},    // not in the list
      {"@Foo 4|9", -1, 0, -1},        // ignored before the key is used
      {"@ 4", -1, 0, -1},             // empty keyword
      {"@Deal# 3|0", kDealNo, 3, 0},  // key 0: the slot no index uses
  };
  for (const Case& c : kCases) {
    ReadingParts t;
    t.line = 20;
    ParseFieldKeyword(t.reading, c.name);
    for (int r = 0; r < kRoleCount; ++r)
      EXPECT_EQ(r == c.role ? c.value : 0, t.settings.roles[static_cast<size_t>(r)])
          << c.name << " role " << r;
    for (int k = 0; k <= 3; ++k)
      EXPECT_EQ(k == c.key ? c.value : 0, t.settings.index_key_field[static_cast<size_t>(k)])
          << c.name << " key " << k;
  }
}

TEST(FieldKeywordTest, NumberTextIsShownBeforeItIsConverted) {
  ReadingParts t;
  ParseFieldKeyword(t.reading, "@SlsPer  8|3 ");
  EXPECT_EQ(std::vector<std::string>{"number 8|3"}, t.shown.lines);
  EXPECT_EQ(8, t.settings.roles[kSlsPer]);
  EXPECT_EQ(8, t.settings.index_key_field[3]);
}

TEST(FieldKeywordTest, BadNumbersEndThroughTheFatalBoxWithTheNameLine) {
  struct Case {
    std::string_view name;
    std::string_view error_text;
  };
  static constexpr Case kCases[] = {
      {"@Cusid x", " Ln; (Keyword Number format)"},
      {"@Cusid ", " Ln; (Keyword Number format)"},
      {"@Cusid |1", " Ln; (Keyword Number format)"},
      {"@Cusid 99999", " Ln; (Keyword Number format)"},
      {"@Cusid 1|x", " x; (Keyword IDX Number format"},    // cut to 30 characters
      {"@Unknown 1|x", " x; (Keyword IDX Number format"},  // tested before the keyword
      {"@Nothing|", " Ln; (Keyword IDX missing)"},
      {"@Cusid 1|", " Ln; (Keyword IDX missing)"},
      {"@Cusid 1|4", " 4; (Keyword IDX Number > 3)"},
  };
  for (const Case& c : kCases) {
    ReadingParts t;
    t.line = 300;
    EXPECT_EQ(44, t.EndCode([&] { ParseFieldKeyword(t.reading, c.name); })) << c.name;
    EXPECT_EQ(300, t.error.number) << c.name;
    EXPECT_EQ(c.error_text, t.error.text) << c.name;
    EXPECT_EQ("300" + std::string(c.error_text), t.BoxLastLine().substr(0, 33)) << c.name;
    EXPECT_EQ(0, t.settings.roles[kCusid]) << c.name;
  }
}

TEST(FieldKeywordTest, BadNumberIsShownAgainBeforeTheBox) {
  ReadingParts t;
  t.line = 21;
  EXPECT_EQ(21, t.EndCode([&] { ParseFieldKeyword(t.reading, "@Fname x2"); }));
  EXPECT_EQ((std::vector<std::string>{"number x2", "number x2"}), t.shown.lines);
  EXPECT_EQ(FaultReport::kFatalBox, t.fault.report);
  EXPECT_EQ("ORRIS.INI", t.fault.file);
}

}  // namespace
}  // namespace ferrule
