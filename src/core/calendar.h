#ifndef FERRULE_CORE_CALENDAR_H_
#define FERRULE_CORE_CALENDAR_H_

#include <string_view>

namespace ferrule {

// 1 to 12 for an English month name or its first three letters, any case;
// 0 otherwise.
int MonthOfName(std::string_view word);

bool IsLeapYear(int year);

// True when `day` exists in `month` of `year`.
bool IsCalendarDate(int year, int month, int day);

}  // namespace ferrule

#endif  // FERRULE_CORE_CALENDAR_H_
