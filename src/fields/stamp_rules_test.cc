/*
 * Runs each stamp rule with a set name, number or clock and checks the field it writes, including
 * what becomes of a value already there.
 */
#include "fields/stamp_rules.h"

#include <gtest/gtest.h>

#include "support/fields_test_fixture.h"

namespace ferrule {
namespace {

class StampRulesTest : public FieldsTest {
 protected:
  StampRulesTest() {
    settings_.roles[kSrc] = 1;
    settings_.roles[kODate] = 2;
    settings_.roles[kSlsPer] = 3;
  }
};

TEST_F(StampRulesTest, SourceIsInputNameAndRecordNumber) {
  rec_.input_name = "JAN90";
  rec_.number = 17;
  Value(kSrc) = "OLD";
  StampSource(rec_);
  EXPECT_EQ("JAN90; R:17", Value(kSrc));
  rec_.input_name = "LONGNAME";
  // Ten digits show that the number is written whole.
  rec_.number = 2000000000;
  StampSource(rec_);
  EXPECT_EQ("LONGNAME; R:2000000000", Value(kSrc));
}

TEST_F(StampRulesTest, OriginDateForm) {
  // Every month appears, so a shifted name table would fail; 2000 and 2005 show that the year
  // keeps its leading zero while the day has none.
  struct Case {
    DateTime today;
    const char* text;
  } kCases[] = {
      {{1990, 1, 5}, "5 JAN 90"},  {{1989, 2, 28}, "28 FEB 89"}, {{1991, 3, 1}, "1 MAR 91"},
      {{1992, 4, 1}, "1 APR 92"},  {{1993, 5, 1}, "1 MAY 93"},   {{1994, 6, 1}, "1 JUN 94"},
      {{1995, 7, 1}, "1 JUL 95"},  {{1996, 8, 1}, "1 AUG 96"},   {{1997, 9, 1}, "1 SEP 97"},
      {{1998, 10, 1}, "1 OCT 98"}, {{1999, 11, 1}, "1 NOV 99"},  {{2000, 12, 31}, "31 DEC 00"},
      {{2005, 6, 9}, "9 JUN 05"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.text, OriginDateText(c.today)) << c.text;
}

TEST_F(StampRulesTest, OriginDateOnlyWhenBlank) {
  clock_.now = DateTime{1990, 1, 5, 9, 5, 0};
  StampOriginDate(rec_);
  EXPECT_EQ("5 JAN 90", Value(kODate));
  // The clock still says 5 January 1990, so a rule that ignored the old value would overwrite this
  // one.
  Value(kODate) = "12/31/89";
  StampOriginDate(rec_);
  EXPECT_EQ("12/31/89", Value(kODate));
}

TEST_F(StampRulesTest, SalespersonBecomesN) {
  Value(kSlsPer) = "JONES";
  MarkSalesperson(rec_);
  EXPECT_EQ("N", Value(kSlsPer));
}

}  // namespace
}  // namespace ferrule
