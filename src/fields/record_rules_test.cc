#include "fields/record_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/text_ops.h"
#include "fields/fields_test_fixture.h"

namespace ferrule {
namespace {

// One field per role, with the middle initial after Fname, the suffix after
// Lname and the model name before Mod#.
class RecordRulesTest : public FieldsTest {
 protected:
  RecordRulesTest() {
    WritableSettings(run_).roles[kCusid] = 1;
    WritableSettings(run_).roles[kStrAdr] = 2;
    WritableSettings(run_).roles[kFname] = 3;  // middle initial 4
    WritableSettings(run_).roles[kLname] = 5;  // suffix 6
    WritableSettings(run_).roles[kTitl] = 7;
    WritableSettings(run_).roles[kDear] = 8;
    WritableSettings(run_).roles[kSrc] = 9;
    WritableSettings(run_).roles[kODate] = 10;
    WritableSettings(run_).roles[kSlsPer] = 11;
    WritableSettings(run_).roles[kModNo] = 13;  // model name 12
    run_.input_name = "JAN90";
    run_.counters.records_in = 7;
  }
  void On(std::initializer_list<RuleCode> codes) {
    for (RuleCode code : codes) WritableSettings(run_).rules[code] = true;
  }
};

TEST_F(RecordRulesTest, NoRuleRunsWithoutItsFlag) {
  for (int i = 1; i <= 13; ++i) Value(i) = "NAME " + std::to_string(i) + ".";
  run_.record.area_code = true;
  WritableSettings(run_).rules[kRuleZP] = true;  // acts in the zip conversion only
  auto before = run_.record.values;
  ApplyRecordRules(run_);
  for (int i = 0; i <= kMaxFields; ++i) EXPECT_EQ(before[i], Value(i)) << i;
  EXPECT_EQ("", Log());
}

TEST_F(RecordRulesTest, CustomerIdSeesSplitNameAndShortenedAddressButNoSuffix) {
  On({kRuleFL, kRuleFP, kRuleCU, kRuleFM});
  run_.record.area_code = true;
  Value(kFname) = "LI, JOHN";
  Value(4) = "A";
  Value(6) = "JR";
  Value(kStrAdr) = "12 A 318";
  ApplyRecordRules(run_);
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
    WritableSettings(run_).rules = {};
    On(c.codes);
    ClearValues();
    Value(kFname) = "JOHN&MARY";
    Value(4) = "A";
    Value(kLname) = "SMITH";
    Value(kTitl) = "4";
    ApplyRecordRules(run_);
    EXPECT_EQ(c.dear, Value(kDear)) << c.what;
  }
}

TEST_F(RecordRulesTest, StampsSalespersonAndModel) {
  On({kRuleSO, kRuleOD, kRuleNS, kRuleMO});
  host_.now = DateTime{1990, 1, 5, 9, 5, 0};
  run_.counters.records_in = 17;
  Value(kSlsPer) = "JONES";
  Value(12) = "EXCEL";
  Value(13) = "1X421";
  ApplyRecordRules(run_);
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
  ApplyRecordRules(run_);
  EXPECT_EQ("JOHN", Value(kFname));

  // A company writes its own line and no changed-name line.
  ClearValues();
  run_.counters.records_in = 8;
  Value(kFname) = "ACME MOTORS";
  ApplyRecordRules(run_);

  // Without CU the ID is whatever the report held, padded to 6.
  WritableSettings(run_).rules[kRuleCU] = false;
  ClearValues();
  run_.counters.records_in = 10000;
  Value(kCusid) = "A1";
  Value(kFname) = "SMITH,JOHN A & MARY B";
  ApplyRecordRules(run_);

  EXPECT_EQ(
      testing::CrLf({
          "   7 ID# SMIMAI.. Was : " + PadRight(" JOHN A B", 34) + " Now :  JOHN",
          "   8 Company Name ?  ACME MOTORS",
          "10000 ID# A1    .. Was : " + PadRight("JOHN A & MARY B", 34) + " Now : JOHN & MARY",
      }),
      Log());
  EXPECT_TRUE(run_.log_used);
}

TEST_F(RecordRulesTest, RolesOutsideTheTableAreNeverTouched) {
  for (int i = 0; i <= kMaxFields; ++i) Value(i) = "P.O. BOX 1, EXCEL";
  WritableSettings(run_).rules.fill(true);
  run_.record.area_code = true;
  auto before = run_.record.values;
  for (int role : {0, -1, -3, 61, 62, 1000, INT_MIN, INT_MAX}) {
    WritableSettings(run_).roles.fill(role);
    ApplyRecordRules(run_);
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
  WritableSettings(run_).opts.field_count = 14;
  On({kRuleFL, kRuleCU});
  const std::string address = "1208 ORCHID DR, BUILDING C, UNIT 14, REAR ENTRANCE";  // 50
  const std::string comment(60, 'C');
  Value(2) = address;
  Value(3) = "THERIOT, " + std::string(45, 'M');  // FL splits the cut name
  Value(14) = comment;
  ApplyRecordRules(run_);
  EXPECT_EQ(comment, Value(14));
  EXPECT_EQ(address, Value(2));
  EXPECT_EQ("THERIOT", Value(5));
  EXPECT_EQ(std::string(31, 'M'), Value(3).substr(0, 31));
  EXPECT_LE(Value(3).size(), 40u);
  EXPECT_EQ("THEORCHI12", Value(1));
}

}  // namespace
}  // namespace ferrule
