#include "fields/record_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/text_ops.h"
#include "support/fields_test_fixture.h"

namespace ferrule {
namespace {

// One field per role, with the middle initial after Fname, the suffix after
// Lname and the model name before Mod#.
class RecordRulesTest : public FieldsTest {
 protected:
  RecordRulesTest() {
    settings_.roles[kCusid] = 1;
    settings_.roles[kStrAdr] = 2;
    settings_.roles[kFname] = 3;  // middle initial 4
    settings_.roles[kLname] = 5;  // suffix 6
    settings_.roles[kTitl] = 7;
    settings_.roles[kDear] = 8;
    settings_.roles[kSrc] = 9;
    settings_.roles[kODate] = 10;
    settings_.roles[kSlsPer] = 11;
    settings_.roles[kModNo] = 13;  // model name 12
    rec_.input_name = "JAN90";
    rec_.number = 7;
  }
  void On(std::initializer_list<RuleCode> codes) {
    for (RuleCode code : codes) settings_.rules[code] = true;
  }
};

TEST_F(RecordRulesTest, NoRuleRunsWithoutItsFlag) {
  for (int i = 1; i <= 13; ++i) Value(i) = "NAME " + std::to_string(i) + ".";
  record_.area_code = true;
  settings_.rules[kRuleZP] = true;  // acts in the zip conversion only
  auto before = record_.values;
  ApplyRecordRules(rec_);
  for (int i = 0; i <= kMaxFields; ++i) EXPECT_EQ(before[i], Value(i)) << i;
  EXPECT_EQ("", Log());
}

TEST_F(RecordRulesTest, CustomerIdSeesSplitNameAndShortenedAddressButNoSuffix) {
  On({kRuleFL, kRuleFP, kRuleCU, kRuleFM});
  record_.area_code = true;
  Value(kFname) = "LI, JOHN";
  Value(4) = "A";
  Value(6) = "JR";
  Value(kStrAdr) = "12 A 318";
  ApplyRecordRules(rec_);
  EXPECT_EQ("LIA12", Value(kCusid));  // not "LI A12" after FM, nor "LIA 31812" before FP
  EXPECT_EQ("12 A", Value(kStrAdr));
  EXPECT_EQ("JOHN A.", Value(kFname));
  EXPECT_EQ("LI JR.", Value(kLname));
}

TEST_F(RecordRulesTest, DearNamesComeAfterTitleAndMiddleInitial) {
  struct Case {
    const char* what;
    std::initializer_list<RuleCode> codes;
    const char* dear;
  } kCases[] = {
      {"FD after FM", {kRuleFM, kRuleFD}, "JOHN&MARY A."},
      {"LD after TI", {kRuleTI, kRuleLD}, "Mrs. SMITH"},
      {"LD wins over FD", {kRuleFD, kRuleLD}, "4 SMITH"},
      {"FD after FL", {kRuleFL, kRuleFD}, "Company"},
  };
  for (const Case& c : kCases) {
    settings_.rules = {};
    On(c.codes);
    ClearValues();
    Value(kFname) = "JOHN&MARY";
    Value(4) = "A";
    Value(kLname) = "SMITH";
    Value(kTitl) = "4";
    ApplyRecordRules(rec_);
    EXPECT_EQ(c.dear, Value(kDear)) << c.what;
  }
}

TEST_F(RecordRulesTest, StampsSalespersonAndModel) {
  On({kRuleSO, kRuleOD, kRuleNS, kRuleMO});
  clock_.now = DateTime{1990, 1, 5, 9, 5, 0};
  rec_.number = 17;
  Value(kSlsPer) = "JONES";
  Value(12) = "EXCEL";
  Value(13) = "1X421";
  ApplyRecordRules(rec_);
  EXPECT_EQ("JAN90; R:17", Value(kSrc));
  EXPECT_EQ("5 JAN 90", Value(kODate));
  EXPECT_EQ("N", Value(kSlsPer));
  EXPECT_EQ("Ex;4Dr;GL;Std;", Value(12));
  EXPECT_EQ("1X421", Value(13));
}

TEST_F(RecordRulesTest, ChangedNameLineEndsTheRecordsLogLines) {
  On({kRuleFL, kRuleCU});
  Value(kFname) = "SMITH, JOHN A B";
  Value(kStrAdr) = "123 MAIN ST";
  ApplyRecordRules(rec_);
  EXPECT_EQ("JOHN", Value(kFname));

  // A company writes its own line and no changed-name line.
  ClearValues();
  rec_.number = 8;
  Value(kFname) = "ACME MOTORS";
  ApplyRecordRules(rec_);

  // Without CU the ID is whatever the report held, padded to 6.
  settings_.rules[kRuleCU] = false;
  ClearValues();
  rec_.number = 10000;
  Value(kCusid) = "A1";
  Value(kFname) = "SMITH,JOHN A & MARY B";
  ApplyRecordRules(rec_);

  EXPECT_EQ(
      testing::CrLf({
          "   7 ID# SMIMAI.. Was : " + PadRight(" JOHN A B", 34) + " Now :  JOHN",
          "   8 Company Name ?  ACME MOTORS",
          "10000 ID# A1    .. Was : " + PadRight("JOHN A & MARY B", 34) + " Now : JOHN & MARY",
      }),
      Log());
}

TEST_F(RecordRulesTest, RolesOutsideTheTableAreNeverTouched) {
  for (int i = 0; i <= kMaxFields; ++i) Value(i) = "P.O. BOX 1, EXCEL";
  settings_.rules.fill(true);
  record_.area_code = true;
  auto before = record_.values;
  for (int role : {0, -1, -3, 61, 62, 1000, INT_MIN, INT_MAX}) {
    settings_.roles.fill(role);
    ApplyRecordRules(rec_);
    for (int i = 0; i <= kMaxFields; ++i) EXPECT_EQ(before[i], Value(i)) << role << " " << i;
  }
  EXPECT_EQ("", Log());
}

}  // namespace
}  // namespace ferrule

namespace ferrule {
namespace {

using LongValuesTest = RecordRulesTest;

// The rules see a value longer than 40 characters cut to 40, as they always
// have; a field they leave alone keeps its whole length for the writers,
// one they rewrite keeps what they made of it.
TEST_F(LongValuesTest, RulesSeeFortyAndUntouchedFieldsStayWhole) {
  settings_.opts.field_count = 14;
  On({kRuleFL, kRuleCU});
  const std::string address = "1208 ORCHID DR, BUILDING C, UNIT 14, REAR ENTRANCE";  // 50
  const std::string comment(60, 'C');
  Value(2) = address;
  Value(3) = "THERIOT, " + std::string(45, 'M');  // FL splits the cut name
  Value(14) = comment;
  ApplyRecordRules(rec_);
  EXPECT_EQ(comment, Value(14));
  EXPECT_EQ(address, Value(2));
  EXPECT_EQ("THERIOT", Value(5));
  EXPECT_EQ(std::string(31, 'M'), Value(3).substr(0, 31));
  EXPECT_LE(Value(3).size(), 40u);
  EXPECT_EQ("THEORCHI12", Value(1));
}

}  // namespace
}  // namespace ferrule
