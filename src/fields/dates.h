#ifndef FERRULE_FIELDS_DATES_H_
#define FERRULE_FIELDS_DATES_H_

#include <string>
#include <string_view>

#include "core/run_state.h"

namespace ferrule {

// The date every unreadable or out-of-range date is replaced by.
inline constexpr std::string_view kReplacementDate = "01/01/80";

// Normalises a date given month first (MMDDYY, MMDDYYYY, or month, day and
// year separated by slashes or dashes in 8 characters) to month/day/year
// with a two-digit year; components are kept as written (1-2-1989 gives
// 1/2/89). Only the first 12 characters are looked at; fewer than 6 are
// returned unchanged and never tested.
// A date that cannot be read, or whose month is above 12, day above 31 or
// year above 99, gives kReplacementDate and exactly one exception-log line:
// the record number right-aligned in 4, " Invalid Date ?  ", the date as
// read, "  Changed to" and the replacement; the log-used flag is then set.
// The first form writes the result into `out`, reusing its room.
void NormaliseDate(RunState& run, std::string_view text, std::string& out);
std::string NormaliseDate(RunState& run, std::string_view text);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_DATES_H_
