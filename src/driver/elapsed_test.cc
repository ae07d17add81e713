/*
 * Puts start and end times through the elapsed-time calculation and checks the clock text that
 * comes out.
 */
#include <gtest/gtest.h>

#include "driver/run_cycle.h"

namespace ferrule {
namespace {

TEST(ElapsedTest, ElapsedTimeAndClockText) {
  struct Case {
    DateTime begin, now;
    const char* want;
  } kCases[] = {
      {{1990, 1, 5, 18, 0, 0},
       {1990, 1, 5, 18, 30, 0},
       " 0:30: 0"},  // passes 65536 s after midnight
      {{1990, 1, 5, 9, 5, 0}, {1990, 1, 5, 9, 5, 0}, " 0: 0: 0"},
      {{1990, 1, 5, 1, 2, 3}, {1990, 1, 5, 13, 59, 59}, "12:57:56"},
      {{1990, 1, 5, 23, 59, 50}, {1990, 1, 6, 0, 0, 10}, " 0: 0:20"},  // across midnight
  };
  // 23:59:50 is 86390 s into the day and 0:00:10 is 10 s, yet that case must give 20 s and not a
  // negative span.
  for (const Case& c : kCases)
    EXPECT_EQ(c.want, FormatClock(ComputeElapsed(SecondsOfDay(c.begin), c.now))) << c.want;
  EXPECT_EQ(" 9: 5: 0", FormatClock({9, 5, 0}));
}

}  // namespace
}  // namespace ferrule
