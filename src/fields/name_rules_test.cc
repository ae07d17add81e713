/*
 * Runs the name rules one at a time and compares the field values they leave; the split tests also
 * look at the note or the exception log. A test sets roles and values, calls one rule on rec_ and
 * reads the fields back, while JoinCouple needs no record and is called on plain text. The case
 * tables loop over one shared record, so each pass must set again what the rule reads and clear
 * what it may leave untouched.
 */
#include "fields/name_rules.h"

#include <gtest/gtest.h>

#include "core/text_ops.h"
#include "support/fields_test_fixture.h"

namespace ferrule {
namespace {

// Fname 4 with its middle initial in 5, Lname 6 with its suffix in 7.
class NameRulesTest : public FieldsTest {
 protected:
  // Fields 5 and 7 must stay free of other roles, because AddMiddleInitialAndSuffix reads the
  // field after each name. Tests that write Value(4) to Value(7) rely on these numbers.
  NameRulesTest() {
    settings_.roles[kFname] = 4;
    settings_.roles[kLname] = 6;
    settings_.roles[kTitl] = 8;
    settings_.roles[kDear] = 9;
  }
};

// The blank after the comma changes how a long first name is shortened. " JOHN A B" has its first
// space at 0, so FirstTwoWords keeps " JOHN", and the note shows that blank before the final trim
// removes it. "JOHN A B" keeps "JOHN A". A couple of exactly three words comes back unchanged from
// JoinCouple but still gets a note, since the note depends only on the word count being above two.
TEST_F(NameRulesTest, SplitLastFirstAtTheLastComma) {
  struct Case {
    const char* name;
    const char* last;
    const char* first;
    std::string note;
  } kCases[] = {
      {"SMITH, JOHN", "SMITH", "JOHN", ""},
      {"SMITH,JOHN", "SMITH", "JOHN", ""},
      {"SMITH, JR, JOHN", "SMITH, JR", "JOHN", ""},
      {"Smith Iii, John", "Smith III", "John", ""},
      {"Iii Iii, X", "III Iii", "X", ""},  // the first numeral only
      {"SMITH, JOHN A", "SMITH", "JOHN A", ""},
      {"SMITH, JOHN A B", "SMITH", "JOHN",
       ".. Was : " + PadRight(" JOHN A B", 34) + " Now :  JOHN"},
      {"SMITH,JOHN A B", "SMITH", "JOHN A",
       ".. Was : " + PadRight("JOHN A B", 34) + " Now : JOHN A"},
      {"SMITH, JOHN A & MARY B", "SMITH", "JOHN & MARY",
       ".. Was : " + PadRight(" JOHN A & MARY B", 34) + " Now : JOHN & MARY"},
      {"SMITH, JOHN & MARY", "SMITH", "JOHN & MARY",
       ".. Was : " + PadRight(" JOHN & MARY", 34) + " Now : JOHN & MARY"},
      {"SMITH,& JOHN MARY", "SMITH", "& JOHN",  // an "&" in first place is no couple
       ".. Was : " + PadRight("& JOHN MARY", 34) + " Now : & JOHN"},
      {"SMITH, ", "SMITH", "", ""},
      {", JOHN", "", "JOHN", ""},
  };
  for (const Case& c : kCases) {
    ClearValues();
    Value(kFname) = c.name;
    // SplitLastFirst writes the note only when it shortens a first name, so a string kept from an
    // earlier case would show up in the next one.
    std::string note;
    SplitLastFirst(rec_, &note);
    EXPECT_EQ(c.last, Value(kLname)) << c.name;
    EXPECT_EQ(c.first, Value(kFname)) << c.name;
    EXPECT_EQ(c.note, note) << c.name;
  }
  // Every name above has a comma with no company form after it, so the branch that logs is not
  // reached.
  EXPECT_EQ("", Log());
}

// INC at the end plays no part here: without a comma the name is a company whatever its words are.
TEST_F(NameRulesTest, NameWithoutCommaIsACompany) {
  rec_.number = 3;
  Value(kFname) = "ACME MOTORS INC";
  std::string note;
  SplitLastFirst(rec_, &note);
  EXPECT_EQ("ACME MOTORS INC", Value(kLname));
  EXPECT_EQ("Company Name", Value(kFname));
  EXPECT_EQ("", note);
  EXPECT_EQ(testing::CrLf({"   3 Company Name ?  ACME MOTORS INC"}), Log());
}

// A company's legal form after the last comma is no first name.
TEST_F(NameRulesTest, CompanyFormAfterTheCommaIsACompany) {
  for (const char* name :
       {"ACME BODY SHOP, INC.", "Acme Body Shop, Inc", "BAYOU PARTS,LLC", "BAYOU PARTS, L.L.C.",
        "DELTA SUPPLY, CO.", "DELTA SUPPLY, corp", "DELTA, LTD", "SMITH & LEE, LLP", "SMITH, PC",
        "SMITH, PLLC", "SMITH, JONES, INC.", "ACME, INC. "}) {
    ClearValues();
    // The log is compared whole, so the lines of earlier names must go first.
    log_.lines.clear();
    rec_.number = 12;
    std::string note;
    Value(kFname) = name;
    SplitLastFirst(rec_, &note);
    EXPECT_EQ(Trim(name), Value(kLname)) << name;
    EXPECT_EQ("Company Name", Value(kFname)) << name;
    EXPECT_EQ("", note) << name;
    // The line is logged before the fields are trimmed, so "ACME, INC. " keeps its last blank here
    // while Lname loses it.
    EXPECT_EQ(testing::CrLf({"  12 Company Name ?  " + std::string(name)}), Log()) << name;
  }
  // Forms only as the whole text after the comma.
  for (const char* name :
       {"INCE, JOHN", "SMITH, COLE", "ACME, INC SALES", "SMITH, P.C.", "CO, ANN"}) {
    // One final point is dropped before the comparison, so "P.C." becomes "P.C", which is not in
    // the list, whereas "L.L.C" is listed with its points.
    ClearValues();
    std::string note;
    Value(kFname) = name;
    SplitLastFirst(rec_, &note);
    EXPECT_NE("Company Name", Value(kFname)) << name;
  }
}

TEST_F(NameRulesTest, SplitNeedsTheFirstNameFieldInTheTable) {
  // The table ends at field 60, so 61 makes the split return before it stores or logs anything.
  settings_.roles[kFname] = 61;
  record_.values[6] = "KEEP";
  std::string note;
  SplitLastFirst(rec_, &note);
  EXPECT_EQ("KEEP", record_.values[6]);
  EXPECT_EQ("", Log());

  // Without a last-name field the first name is split all the same.
  settings_.roles[kFname] = 4;
  settings_.roles[kLname] = 70;
  Value(4) = "SMITH, JOHN";
  SplitLastFirst(rec_, &note);
  EXPECT_EQ("JOHN", Value(4));
}

// In "JOHN & MARY & SUE ANN" the first "& " leaves "MARY & SUE ANN", whose first word is the
// partner. With nothing after the "&" the partner is empty and the result ends in a blank.
TEST(JoinCoupleTest, KeepsTwoFirstNames) {
  struct Case {
    const char* before;
    const char* after;
  } kCases[] = {
      {"JOHN A & MARY B", "JOHN & MARY"},
      {"JOHN & MARY ANN", "JOHN & MARY"},
      {"JOHN & MARY", "JOHN & MARY"},
      {"  JOHN & MARY", "JOHN & MARY"},  // three words once the front spaces go
      {"JOHN & MARY & SUE ANN", "JOHN & MARY"},
      {"JOHN A &MARY B", "JOHN & MARY"},  // no "& ": the name after the "&"
      {"JOHN A&B C D", "JOHN & B"},
      {"JOHN A B C&", "JOHN & "},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.after, JoinCouple(c.before)) << c.before;
}

// Only the first character counts, so "1X" still gives a title, and a title already spelled out,
// such as "MR", is erased.
TEST_F(NameRulesTest, TitleByItsFirstCharacter) {
  struct Case {
    const char* code;
    const char* title;
  } kCases[] = {
      {"1", "Mr."}, {"3", "Miss"}, {"4", "Mrs."}, {"5", "Dr."}, {"6", "Rev."}, {"9", "Ms."},
      {"2", ""},    {"7", ""},     {"8", ""},     {"", ""},     {"1X", "Mr."}, {"MR", ""},
  };
  for (const Case& c : kCases) {
    Value(kTitl) = c.code;
    TranslateTitle(rec_);
    EXPECT_EQ(c.title, Value(kTitl)) << c.code;
  }
}

TEST_F(NameRulesTest, MiddleInitialAndSuffixGetAPeriod) {
  struct Case {
    std::string first, middle, last, suffix;
    std::string first_after, last_after;
  } kCases[] = {
      {"JOHN", "A", "SMITH", "JR", "JOHN A.", "SMITH JR."},
      {"JOHN", "", "SMITH", "", "JOHN", "SMITH"},
      {"", "A", "", "JR", " A.", " JR."},
      {std::string(38, 'J'), "A", "SMITH", "III", std::string(38, 'J') + " A", "SMITH III."},
  };
  for (const Case& c : kCases) {
    Value(4) = c.first;
    Value(5) = c.middle;
    Value(6) = c.last;
    Value(7) = c.suffix;
    AddMiddleInitialAndSuffix(rec_);
    // 38 letters, a space and the initial fill the 40 characters, so the period is cut off. An
    // empty name keeps the space put before the initial, as this rule does not trim.
    EXPECT_EQ(c.first_after, Value(4)) << c.first;
    EXPECT_EQ(c.last_after, Value(6)) << c.last;
  }
}

TEST_F(NameRulesTest, MiddleInitialBeyondTheTableIsNone) {
  settings_.roles[kFname] = 60;
  // The suffix is then read from field 1 and found, but field 0 takes no value, so the joined text
  // is dropped.
  settings_.roles[kLname] = 0;
  Value(60) = "JOHN";
  Value(1) = "A";
  record_.values[0] = "";
  AddMiddleInitialAndSuffix(rec_);
  EXPECT_EQ("JOHN", Value(60));
  EXPECT_EQ("", record_.values[0]);
  EXPECT_EQ("A", Value(1));
}

TEST_F(NameRulesTest, FirstNameDear) {
  struct Case {
    const char* first;
    const char* dear;
  } kCases[] = {
      {"JOHN", "JOHN"},
      {"JOHN A.", "JOHN"},
      {"JOHN & MARY", "JOHN & MARY"},
      {"Company Name", "Company"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    Value(kFname) = c.first;
    MakeFirstNameDear(rec_);
    EXPECT_EQ(c.dear, Value(kDear)) << c.first;
  }
}

// Taking the first word of the last name drops a suffix added earlier. An empty last name leaves
// the title with its trailing space.
TEST_F(NameRulesTest, LastNameDear) {
  struct Case {
    const char* title;
    const char* last;
    const char* dear;
  } kCases[] = {
      {"Mrs.", "SMITH JR.", "Mrs. SMITH"},
      {"", "SMITH JR.", "Mr. SMITH"},
      {"Dr.", "", "Dr. "},
      {"", "", "Mr. "},
  };
  for (const Case& c : kCases) {
    Value(kTitl) = c.title;
    Value(kLname) = c.last;
    MakeLastNameDear(rec_);
    EXPECT_EQ(c.dear, Value(kDear)) << c.title << "|" << c.last;
  }
}

}  // namespace
}  // namespace ferrule
