#include "fields/dates.h"

#include <gtest/gtest.h>

#include "fields/fields_test_fixture.h"

namespace ferrule {
namespace {

using DatesTest = FieldsTest;

TEST_F(DatesTest, NormalisesOrReplacesAndLogsOnce) {
  struct Case {
    const char* value;
    const char* result;
    bool logged;
  } kCases[] = {
      {"", "", false},
      {"12/31/89", "12/31/89", false},
      {"12-31-89", "12/31/89", false},
      {"123189", "12/31/89", false},
      {"12311989", "12/31/89", false},
      {"1/2/1989", "1/2/89", false},
      {"1-2-1989", "1/2/89", false},
      {"12/31/1989", "12/31/89", false},  // the further forms, read whole
      {"1/31/89", "1/31/89", false},
      {"1/2/89", "1/2/89", false},
      {"1/14/2024", "1/14/24", false},
      {"10/10/2024", "10/10/24", false},
      {"1.31.89", "1/31/89", false},
      {"2024-10-10", "10/10/24", false},
      {"2024/1/05", "1/05/24", false},
      {"02-JAN-24", "1/02/24", false},
      {"FEB 3 2024", "2/3/24", false},
      {"3 FEB 2024", "2/3/24", false},
      {"December 31, 1989", "12/31/89", false},
      {"Dec 31 89", "12/31/89", false},
      {"sept 3 2024", "01/01/80", true},  // neither the name nor its three letters
      {"2/29/2023", "01/01/80", true},    // the further forms hold the day to the month
      {"2/29/2024", "2/29/24", false},
      {"1/2-89", "01/01/80", true},    // two different separators
      {"1 2 1989", "01/01/80", true},  // blanks alone do not separate numbers
      {"1/2/189", "01/01/80", true},   // a three-digit year
      {"13/45/89", "01/01/80", true},
      {"12/32/89", "01/01/80", true},
      {"11/1/100", "01/01/80", true},  // year above 99
      {"133189", "01/01/80", true},    // month above 12
      {"000000", "00/00/00", false},
      {"02/31/89", "02/31/89", false},  // the day is not held against the month
      {"12/31/198", "01/01/80", true},
      {"1289", "1289", false},
      {"12//1989", "01/01/80", true},   // an empty day
      {"12345/78", "01/01/80", true},   // no second slash: no day
      {"1 / 2/89", "01/01/80", true},   // a month with a trailing space
      {" 1/ 2/89", " 1/ 2/89", false},  // leading spaces are allowed
      {"+1/+2/89", "+1/+2/89", false},  // signs pass, there is no lower bound
      {"AB1289CD", "01/01/80", true},
      {"FEB 3 2024 X", "01/01/80", true},
  };
  for (const Case& c : kCases) {
    std::string before = Log();
    run_.log_used = false;
    EXPECT_EQ(c.result, NormaliseDate(run_, c.value)) << c.value;
    std::string added = Log().substr(before.size());
    EXPECT_EQ(c.logged ? 1 : 0, std::count(added.begin(), added.end(), '\n')) << c.value;
    EXPECT_EQ(c.logged, run_.log_used) << c.value;
  }
}

TEST_F(DatesTest, LogLineQuotesTheFirstTwelveCharacters) {
  run_.counters.records_in = 12;
  NormaliseDate(run_, "13/45/89");
  run_.counters.records_in = 3;
  NormaliseDate(run_, "Decembre 31, 1989");
  run_.counters.records_in = 12345;  // a wider number takes the room it needs
  NormaliseDate(run_, "1/31/899");
  EXPECT_EQ(testing::CrLf({"  12 Invalid Date ?  13/45/89  Changed to01/01/80",
                           "   3 Invalid Date ?  Decembre 31,  Changed to01/01/80",
                           "12345 Invalid Date ?  1/31/899  Changed to01/01/80"}),
            Log());
}

TEST_F(DatesTest, FourDigitYearsByThePivot) {
  run_.choices.four_digit_years = true;
  struct Case {
    const char* value;
    const char* result;
  } kCases[] = {
      {"12/31/89", "12/31/1989"},
      {"1/2/1989", "01/02/1989"},
      {"7/4/1928", "07/04/1928"},
      {"7/4/28", "07/04/2028"},
      {"123129", "12/31/2029"},
      {"123130", "12/31/1930"},
      {"12311889", "12/31/1889"},
      {"2024-10-10", "10/10/2024"},
      {"02-JAN-24", "01/02/2024"},
      {"000000", "00/00/2000"},
      {"1289", "1289"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.result, NormaliseDate(run_, c.value)) << c.value;
  EXPECT_EQ("", Log());
  run_.counters.records_in = 4;
  EXPECT_EQ("01/01/1980", NormaliseDate(run_, "13/45/89"));
  EXPECT_EQ(testing::CrLf({"   4 Invalid Date ?  13/45/89  Changed to01/01/1980"}), Log());
}

TEST(FullYearOfTwoDigitYearTest, PivotAtThirty) {
  EXPECT_EQ(2000, FullYearOfTwoDigitYear(0));
  EXPECT_EQ(2029, FullYearOfTwoDigitYear(29));
  EXPECT_EQ(1930, FullYearOfTwoDigitYear(30));
  EXPECT_EQ(1999, FullYearOfTwoDigitYear(99));
  EXPECT_EQ(1989, FullYearOfTwoDigitYear(1989));  // not a two-digit year
}

}  // namespace
}  // namespace ferrule
