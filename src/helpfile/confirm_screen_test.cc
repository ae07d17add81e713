/*
 * Checks the role page, the run page and the two-question confirmation by drawing them on a test
 * host and comparing window rows. The page tests call the drawing functions directly, so no key is
 * needed there. The confirmation tests queue the answer keys first, then look at the screens
 * captured at each key, at what is left in the window, or at the fatal box that a refusal ends in.
 */
#include "helpfile/confirm_screen.h"

#include <gtest/gtest.h>

#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

// Must equal the page's own separator byte for byte; rows without a right half still end in it.
const std::string kSep = "    \xBA";

// The base name carries no extension, so the expected "REP.STD" shows that the page joins it with
// input_ext.
struct ConfirmRun : HelpRun {
  ConfirmRun() {
    settings.opts.input_ext = ".STD";
    settings.opts.database_path = "D:\\Q&A\\HaveUsed";
  }
  void Confirm() { ConfirmHelpFile(host, error, {settings, "ORRIS.INI", base_name, "504"}); }
  void ShowRunPage(std::string_view area_code = "504") {
    // Qualified because the member of the same name hides the free function.
    ferrule::ShowRunPage(host.screen(), settings, base_name, area_code);
  }
  std::string base_name = "C:\\DATA\\REP";
};

TEST(RolePageTest, RolesAndIndexKeysStandAtTheirRows) {
  ConfirmRun t;
  // In the order of the Role enumeration. The last number, 19, belongs to a role that has no row
  // on the page, so it is expected nowhere.
  const int numbers[kRoleCount] = {1, 2, 3, 4, 5, 6, 7, 0, 12, 13, 14, 15, 16, 18, 17, 19};
  for (int r = 0; r < kRoleCount; ++r) t.settings.roles[static_cast<size_t>(r)] = numbers[r];
  // Slot 0 is used by no index: its 9 must not appear, and IDX 1 to 3 show slots 1 to 3. 140 fills
  // the whole three-column width.
  t.settings.index_key_field = {9, 1, 13, 140};
  // Filled rows prove that each one is cleared to its end, row 12 included, which gets no text.
  for (int row = 1; row <= 12; ++row) {
    t.host.screen().GotoXY(1, row);
    t.host.screen().Write(std::string(40, '#'));
  }
  ShowRolePage(t.host.screen(), t.settings);
  const std::string kRows[] = {
      "SlsPer...:  7" + kSep + " Mod#.....: 12",
      "Team.....:  0" + kSep + " Vin#.....: 13",
      "CusId....:  1" + kSep + " Deal#....: 14",
      "Fname....:  2" + kSep + " Vehic Typ: 15",
      "Lname....:  3" + kSep + " Title....: 16",
      "Dear.....:  4" + kSep + " ORGdate..: 17",
      "StrAdr...:  5" + kSep + " Source...: 18",
      "HPhone...:  6" + kSep,
      "IDX 1....:  1" + kSep,
      "IDX 2....: 13" + kSep,
      "IDX 3....:140" + kSep,
      "",
  };
  for (int row = 1; row <= 12; ++row) EXPECT_EQ(kRows[row - 1], t.MainRowNow(row)) << "row " << row;
}

TEST(RunPageTest, InputRulesAndIndexInOrder) {
  ConfirmRun t;
  t.settings.opts.use_index_file = true;
  // Set before FL but expected after it: the page has its own rule order.
  t.settings.rules[kRuleZP] = true;
  t.settings.rules[kRuleFL] = true;
  t.host.screen().GotoXY(1, 7);
  t.host.screen().Write("old text");
  t.ShowRunPage();
  const std::string kRows[] = {
      "With : C:\\DATA\\REP.STD",
      "I Will:",
      "",
      "Parse \"Last, FirstName\"",
      "Move Zip code from address",
      "",
      "Use Index: D:\\Q&A\\HaveUsed.DBT",
  };
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(kRows[row - 1], t.MainRowNow(row)) << "row " << row;
  EXPECT_EQ(8, t.host.screen().WhereY());
}

// The local area code is shown below the rules when a field is a
// telephone number, whichever the command line named.
TEST(RunPageTest, TelephoneFieldsShowTheLocalAreaCode) {
  struct Case {
    const char* area_code;
    const char* line;
  } kCases[] = {{"504", "Drop area code 504 from telephones"},
                {"318", "Drop area code 318 from telephones"},
                {"", "Keep every telephone's area code"}};
  for (const Case& c : kCases) {
    ConfirmRun t;
    // Only fields 1 to field_count are searched for type H, so the count must reach field 2.
    t.settings.opts.field_count = 2;
    t.settings.fields[2].type = 'H';
    t.settings.rules[kRuleFL] = true;
    t.ShowRunPage(c.area_code);
    EXPECT_EQ("Parse \"Last, FirstName\"", t.MainRowNow(4)) << c.area_code;
    EXPECT_EQ(c.line, t.MainRowNow(5)) << c.area_code;
    EXPECT_EQ("", t.MainRowNow(6)) << c.area_code;
  }
}

TEST(RunPageTest, NoRulesAndNoIndexLeaveTwoEmptyLines) {
  ConfirmRun t;
  t.ShowRunPage();
  EXPECT_EQ("I Will:", t.MainRowNow(2));
  EXPECT_EQ("", t.MainRowNow(3));
  EXPECT_EQ("", t.MainRowNow(4));
  // The input line, the heading and two empty lines take rows 1 to 4, which leaves row 5 for the
  // question.
  EXPECT_EQ(5, t.host.screen().WhereY());
}

TEST(ConfirmHelpFileTest, BothPagesAcceptedLeaveTheWindowBlank) {
  ConfirmRun t;
  t.settings.roles[kFname] = 2;
  Screen& screen = t.host.screen();
  screen.GotoXY(1, 13);
  screen.Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
  screen.GotoXY(1, 14);
  screen.Write("  Begin time:  9: 5: 0");
  // One key for each question; both letters count as yes.
  t.host.keys = "tY";
  t.Confirm();

  ASSERT_EQ(2u, t.host.screens_at_keys.size());
  EXPECT_EQ("Fname....:  2" + kSep + " Vehic Typ:  0", MainRow(t.host.screens_at_keys[0], 4));
  EXPECT_EQ("HelpFile read Successfully ? (Y/N)", MainRow(t.host.screens_at_keys[0], 12));
  EXPECT_EQ("With : C:\\DATA\\REP.STD", MainRow(t.host.screens_at_keys[1], 1));
  EXPECT_EQ("Is This OK? (Y/N)", MainRow(t.host.screens_at_keys[1], 5));
  EXPECT_EQ("", MainRow(t.host.screens_at_keys[1], 6));  // the first page is gone
  EXPECT_EQ("Is This OK?", t.error.text);

  // Thirteen runs of 39 blanks reach column 27 of row 13 and no further.
  for (int row = 1; row <= 12; ++row) EXPECT_EQ("", t.MainRowNow(row)) << "row " << row;
  // The window is 40 wide: 13 * 39 = 507 = 12 * 40 + 27, so the letters and the "0" are
  // overwritten.
  EXPECT_EQ(std::string(27, ' ') + "123456789abcd", t.MainRowNow(13));
  EXPECT_EQ("  Begin time:  9: 5: 0", t.MainRowNow(14));
  EXPECT_EQ(1, screen.WhereX());
  EXPECT_EQ(1, screen.WhereY());
}

TEST(ConfirmHelpFileTest, RefusalsEndThroughTheFatalBox) {
  struct Case {
    std::string_view keys;
    std::string_view box_line;
  };
  static constexpr Case kCases[] = {
      {"n", " 0 HelpFile Bad"},
      {"yF", " 0 Last Line HelpFile Bad"},
  };
  for (const Case& c : kCases) {
    ConfirmRun t;
    t.host.keys = c.keys;
    EXPECT_EQ(kAbnormalEndCode, t.EndCode([&] { t.Confirm(); })) << c.keys;
    EXPECT_EQ(c.box_line, t.BoxLastLine()) << c.keys;
    // A refused first page must never reach the second question.
    EXPECT_EQ(c.keys.size(), t.host.questions.size()) << c.keys;
  }
}

}  // namespace
}  // namespace ferrule
