/*
 * Checks month names in mixed letter cases and the day limits of dates, including leap years.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(CalendarTest, MonthNamesAndDaysOfTheCalendar) {
  EXPECT_EQ(1, MonthOfName("JAN"));
  EXPECT_EQ(9, MonthOfName("september"));
  EXPECT_EQ(12, MonthOfName("Dec"));
  EXPECT_EQ(0, MonthOfName("SEPT"));  // neither three letters nor the name
  EXPECT_EQ(0, MonthOfName("MA"));
  EXPECT_TRUE(IsCalendarDate(2000, 2, 29));
  // 1900 divides by 100 but not by 400, so its February has 28 days; in 2000 it has 29.
  EXPECT_FALSE(IsCalendarDate(1900, 2, 29));
  EXPECT_TRUE(IsCalendarDate(1996, 2, 29));
  EXPECT_FALSE(IsCalendarDate(1991, 4, 31));
  EXPECT_FALSE(IsCalendarDate(1991, 13, 1));
  EXPECT_FALSE(IsCalendarDate(1991, 1, 0));
}

}  // namespace
}  // namespace ferrule
