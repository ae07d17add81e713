/*
 * Runs ParseRuleLine on settings with chosen field roles and compares the texts of RulesInEffect
 * with an expected list. The comparison covers order as well as content, so a text that changes or
 * moves in the page list must change here too. Two further tests check that a flag outlives its
 * condition and that long lines without a real code come to an end.
 */
#include "helpfile/rule_codes.h"

#include <gtest/gtest.h>

#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

constexpr std::string_view kFL = "Parse \"Last, FirstName\"";
constexpr std::string_view kFM = "Add Middle Init and Jr to names";
constexpr std::string_view kFP = "Remove Area code from address";
constexpr std::string_view kCU = "Generate Cust ID code";
constexpr std::string_view kZP = "Move Zip code from address";
constexpr std::string_view kTI = "Translate Title \"Mr, Mrs\"";
constexpr std::string_view kSO = "Insert Source File name/Line";
constexpr std::string_view kOD = "Origin date = today (if blank)";
constexpr std::string_view kFD = "Generate First name \"Dear\"";
constexpr std::string_view kLD = "Generate Last name \"Dear\"";
constexpr std::string_view kNS = "Put a \"N\" in SlsPer";
constexpr std::string_view kMO = "Translate Model Number";

struct RoleSet {
  Role role;
  int field;
};

TEST(RuleCodesTest, CodesSetFlagsWhenTheirRolesAreSet) {
  struct Case {
    std::string_view name;
    std::vector<RoleSet> roles;
    std::string_view line;
    std::vector<std::string_view> listed;
  };
  const std::vector<RoleSet> names = {{kFname, 1}, {kLname, 2}};
  // A role holds a field number, and 0 or less counts as not set. In "FL/ FP/" the second code is
  // read as " F", so FP stays off although StrAdr is set. In "QQ/L /P F/ZP/" the pairs "L " and "P
  // " do occur in the code list, but not at a code's place.
  const Case kCases[] = {
      {"mixed case, listed in page order", names, "fl/Fm/ZP/", {kFL, kFM, kZP}},
      {"FL needs Lname", {{kFname, 1}}, "FL/", {}},
      {"ZP always", {}, "ZP/", {kZP}},
      {"MO with Mod# at 2", {{kModNo, 2}}, "MO/", {}},
      {"MO with Mod# at 3", {{kModNo, 3}}, "MO/", {kMO}},
      {"FS and X1 switch nothing", {}, "FS/X1/", {}},
      {"single character", {}, "Z", {}},
      {"empty", {}, "", {}},
      {"blank after slash swallows FP", {{kStrAdr, 4}}, "FL/ FP/", {}},
      {"blank after slash, FL still set",
       {{kFname, 1}, {kLname, 2}, {kStrAdr, 4}},
       "FL/ FP/",
       {kFL}},
      {"trailing single character", {}, "ZP/x", {kZP}},
      {"last code without slash", {}, "FL/ZP", {kZP}},
      {"trailing remark ends the reading", {}, "ZP/ then nothing more", {kZP}},
      {"trailing blanks", {}, "ZP/      ", {kZP}},
      {"unknown and misplaced codes", {}, "QQ/L /P F/ZP/", {kZP}},
      {"repeated code", {}, "ZP/ZP/zp/", {kZP}},
      {"negative role is not set", {{kStrAdr, -1}}, "FP/", {}},
      {"CU needs three roles", {{kCusid, 1}, {kStrAdr, 2}}, "CU/", {}},
      {"every listed rule",
       {{kFname, 1},
        {kLname, 2},
        {kStrAdr, 3},
        {kCusid, 4},
        {kTitl, 5},
        {kSrc, 6},
        {kODate, 7},
        {kDear, 8},
        {kSlsPer, 9},
        {kModNo, 10}},
       "MO/NS/LD/FD/OD/SO/TI/ZP/CU/FP/FM/FL/FS/X1/",
       {kFL, kFM, kFP, kCU, kZP, kTI, kSO, kOD, kFD, kLD, kNS, kMO}},
  };
  for (const Case& c : kCases) {
    HelpSettings settings;
    for (const RoleSet& r : c.roles) settings.roles[r.role] = r.field;
    ParseRuleLine(settings, c.line);
    EXPECT_EQ(c.listed, RulesInEffect(settings)) << c.name;
    // FS and X1 have no text in the page list, so only the flags themselves can show that they
    // stay off.
    EXPECT_FALSE(settings.rules[kRuleFS] || settings.rules[kRuleX1]) << c.name;
  }
}

TEST(RuleCodesTest, FlagsAreNeverCleared) {
  HelpSettings settings;
  settings.roles[kTitl] = 3;
  ParseRuleLine(settings, "TI/");
  // With the role gone TI's condition fails, yet the later calls must leave the flag as the first
  // one set it.
  settings.roles[kTitl] = 0;
  ParseRuleLine(settings, "TI/");
  ParseRuleLine(settings, "");
  EXPECT_TRUE(settings.rules[kRuleTI]);
}

TEST(RuleCodesTest, EightyCharactersOfSlashesEnd) {
  HelpSettings settings;
  // Each pass drops one slash, until a single character is left.
  ParseRuleLine(settings, std::string(80, '/'));
  // Without a slash the 80 letters give one code, ZZ, and the reading stops.
  ParseRuleLine(settings, std::string(80, 'Z'));
  EXPECT_TRUE(RulesInEffect(settings).empty());
}

}  // namespace
}  // namespace ferrule
