#include "fields/dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log_sink.h"
#include "core/record.h"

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
    LogLines log;
    EXPECT_EQ(c.result, NormaliseDate(c.value, false, 1, log)) << c.value;
    EXPECT_EQ(c.logged ? 1u : 0u, log.lines.size()) << c.value;
  }
}

TEST(DatesTest, LogLineQuotesTheFirstTwelveCharacters) {
  LogLines log;
  (void)NormaliseDate("13/45/89", false, 12, log);
  (void)NormaliseDate("Decembre 31, 1989", false, 3, log);
  (void)NormaliseDate("1/31/899", false, 12345, log);  // a wider number takes the room it needs
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"  12 Invalid Date ?  13/45/89  Changed to01/01/80",
                                      "   3 Invalid Date ?  Decembre 31,  Changed to01/01/80",
                                      "12345 Invalid Date ?  1/31/899  Changed to01/01/80"}));
}

TEST(DatesTest, FourDigitYearsByThePivot) {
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
  LogLines log;
  for (const Case& c : kCases) EXPECT_EQ(c.result, NormaliseDate(c.value, true, 1, log)) << c.value;
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ("01/01/1980", NormaliseDate("13/45/89", true, 4, log));
  EXPECT_EQ(log.lines,
            std::vector<std::string>{"   4 Invalid Date ?  13/45/89  Changed to01/01/1980"});
}

TEST(DatesTest, TheYearReadIsGivenBesideTheTwoDigitText) {
  struct Case {
    const char* value;
    const char* result;
    int year;
  } kCases[] = {
      {"7/4/1928", "7/4/28", 1928},
      {"07041928", "07/04/28", 1928},
      {"7/4/28", "7/4/28", 2028},
      {"12/31/1989", "12/31/89", 1989},
      {"1928-07-04", "7/04/28", 1928},
      {"JUL 4 1928", "7/4/28", 1928},
      {"4/31/2026", "01/01/80", kUnreadDateYear},
      {"13/01/26", "01/01/80", kUnreadDateYear},
      {"NO ETA", "01/01/80", kUnreadDateYear},
      {"TBD", "TBD", kNoDateYear},
  };
  for (const Case& c : kCases) {
    LogLines log;
    std::string out;
    int year = 12345;
    NormaliseDate(c.value, false, 1, log, out, &year);
    EXPECT_EQ(c.result, out) << c.value;
    EXPECT_EQ(c.year, year) << c.value;
  }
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
