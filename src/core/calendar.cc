/*
 * Recognises month names and checks dates against the Gregorian month lengths, with no state kept
 * between calls.
 */
#include "core/calendar.h"

#include <array>
#include <cstddef>

namespace ferrule {

int MonthOfName(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  if (word.size() < 3) return 0;
  for (size_t m = 0; m < kNames.size(); ++m) {
    const std::string_view name = kNames[m];
    // Only three letters or the full length can match: mar gives 3, while Sept has four letters
    // and gives 0.
    if (word.size() != 3 && word.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i)
      same = (word[i] & ~0x20) == name[i];  // letters only: the bit is the case
    if (same) return static_cast<int>(m) + 1;
  }
  return 0;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsCalendarDate(int year, int month, int day) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // The month is known to be 1 to 12 here, so the index is in range. February has 28 days in 1900
  // and 29 in 2000.
  const int days = month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
  return day <= days;
}

}  // namespace ferrule
