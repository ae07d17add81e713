#include "fields/dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log_sink.h"

namespace ferrule {
namespace {

// Dates are functions of their text and record number; the log is a list.

TEST(DatesTest, NormalisesOrReplacesAndLogsOnce) {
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
    LogLines log;
    EXPECT_EQ(c.result, NormaliseDate(c.value, 1, log)) << c.value;
    EXPECT_EQ(c.logged ? 1u : 0u, log.lines.size()) << c.value;
  }
}

TEST(DatesTest, LogLineQuotesTheFirstTwelveCharacters) {
  LogLines log;
  (void)NormaliseDate("13/45/89", 12, log);
  (void)NormaliseDate("December 31, 1989", 3, log);
  (void)NormaliseDate("1/31/89", 12345, log);  // a wider number takes the room it needs
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"  12 Invalid Date ?  13/45/89  Changed to01/01/80",
                                      "   3 Invalid Date ?  December 31,  Changed to01/01/80",
                                      "12345 Invalid Date ?  1/31/89  Changed to01/01/80"}));
}

}  // namespace
}  // namespace ferrule
