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
      {"12/31/1989", "01/01/80", true},  // 10 characters
      {"1/31/89", "01/01/80", true},     // 7 characters
      {"1/2/89", "01/01/80", true},      // month "1/" is not a number
      {"13/45/89", "01/01/80", true},
      {"12/32/89", "01/01/80", true},
      {"11/1/100", "01/01/80", true},  // year above 99
      {"133189", "01/01/80", true},    // month above 12
      {"000000", "00/00/00", false},
      {"02/31/89", "02/31/89", false},  // the day is not held against the month
      {"12/31/198", "01/01/80", true},
      {"Dec 31 89", "01/01/80", true},
      {"1289", "1289", false},
      {"December 31, 1989", "01/01/80", true},
      {"12//1989", "01/01/80", true},   // an empty day
      {"12345/78", "01/01/80", true},   // no second slash: no day
      {"1 / 2/89", "01/01/80", true},   // a month with a trailing space
      {" 1/ 2/89", " 1/ 2/89", false},  // leading spaces are allowed
      {"+1/+2/89", "+1/+2/89", false},  // signs pass, there is no lower bound
      {"AB1289CD", "01/01/80", true},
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
  NormaliseDate(run_, "December 31, 1989");
  run_.counters.records_in = 12345;  // a wider number takes the room it needs
  NormaliseDate(run_, "1/31/89");
  EXPECT_EQ(testing::CrLf({"  12 Invalid Date ?  13/45/89  Changed to01/01/80",
                           "   3 Invalid Date ?  December 31,  Changed to01/01/80",
                           "12345 Invalid Date ?  1/31/89  Changed to01/01/80"}),
            Log());
}

}  // namespace
}  // namespace ferrule
