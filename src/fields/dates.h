#ifndef FERRULE_FIELDS_DATES_H_
#define FERRULE_FIELDS_DATES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/century.h"
#include "core/log_sink.h"

namespace ferrule {

// The date every unreadable or out-of-range date is replaced by.
inline constexpr std::string_view kReplacementDate = "01/01/80";
// The same with a four-digit year (--four-digit-years).
inline constexpr std::string_view kReplacementDateFourDigits = "01/01/1980";

// The century of a two-digit year: FullYearOfTwoDigitYear (core/century.h).

// Normalises a date to month/day/year with a two-digit year.
//
// The forms of a fixed 6 to 12 characters are read first, as they always
// were: MMDDYY, MMDDYYYY, or month, day and year separated by slashes or
// dashes in 8 characters; components are kept as written (1-2-1989 gives
// 1/2/89). Only the first 12 characters are looked at for them; fewer than
// 6 are returned unchanged and never tested.
//
// A date those forms cannot read is then read from the whole value when it
// is a valid date in one of these forms (the day checked against the month):
//   M/D/YY and M/D/YYYY, month and day of one or two digits, the separator
//   '/', '-' or '.', the same one twice (1/14/2024, 1.31.89);
//   YYYY-MM-DD, with any of those separators (2024-10-10);
//   a month name in English, in full or its first three letters, in any
//   case, before or after the day: FEB 3 2024, 3 FEB 2024, 02-JAN-24,
//   December 31, 1989 (blanks, commas, '/', '-' and '.' between the parts).
// Its month is written as a number without a leading zero, its day and
// year digits as written (FEB 03 2024 gives 2/03/24).
//
// A date no form reads, or whose month is above 12, day above 31 or year
// above 99, gives kReplacementDate and exactly one line to `log`: the
// record number `record` right-aligned in 4, " Invalid Date ?  ", the first
// 12 characters of the date as read, "  Changed to" and the replacement.
//
// With `four_digits` (--four-digit-years) every date read is written
// MM/DD/YYYY (two-digit years by FullYearOfTwoDigitYear), and the
// replacement is kReplacementDateFourDigits, in the value and in the log
// line.
// The first form writes the result into `out`, reusing its room, and, with
// `year`, the year the date stands for: as the report wrote it when it gave
// four digits, a two-digit year by FullYearOfTwoDigitYear; kUnreadDateYear
// (core/record.h) for a date replaced by the replacement date; kNoDateYear
// for a value returned unchanged.
void NormaliseDate(std::string_view text, bool four_digits, int32_t record, LogSink& log,
                   std::string& out, int* year = nullptr);
std::string NormaliseDate(std::string_view text, bool four_digits, int32_t record, LogSink& log);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_DATES_H_
