#ifndef FERRULE_FIELDS_DATES_H_
#define FERRULE_FIELDS_DATES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/log_sink.h"

namespace ferrule {

// The date every unreadable or out-of-range date is replaced by.
inline constexpr std::string_view kReplacementDate = "01/01/80";

// Normalises a date given month first (MMDDYY, MMDDYYYY, or month, day and
// year separated by slashes or dashes in 8 characters) to month/day/year
// with a two-digit year; components are kept as written (1-2-1989 gives
// 1/2/89). Only the first 12 characters are looked at; fewer than 6 are
// returned unchanged and never tested.
// A date that cannot be read, or whose month is above 12, day above 31 or
// year above 99, gives kReplacementDate and exactly one line to `log`: the
// record number `record` right-aligned in 4, " Invalid Date ?  ", the date
// as read, "  Changed to" and the replacement.
// The first form writes the result into `out`, reusing its room.
void NormaliseDate(std::string_view text, int32_t record, LogSink& log, std::string& out);
std::string NormaliseDate(std::string_view text, int32_t record, LogSink& log);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_DATES_H_
