#ifndef FERRULE_FIELDS_EXTRACT_FIELDS_H_
#define FERRULE_FIELDS_EXTRACT_FIELDS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/log_sink.h"
#include "core/record.h"
#include "core/settings.h"

namespace ferrule {

// Fills the field values of the current record from the record line
// buffer, fields 1 to the field count (at most 60) in table order: each is
// cut from its line at its column (0 counts as 1) and length, trimmed of
// spaces, cut to 40 characters and converted by its type letter (D date,
// H telephone, M mixed case, S nine digits, U upper case, Z zip; any other
// letter keeps the trimmed text). The result is cut to 40 characters.
// A group field (help file line patterns) is cut from `group_lines`, the
// last group header line of the listing its line names (empty when there
// is none).
// A field of line 0 keeps its value. A field whose line is above the input
// file count (or above 3) is not read from any line: its value becomes empty
// and is not converted.
// May set record.area_code (a telephone field that is the HPhone field and
// carried an area code), shorten the field before a zip field, and write
// invalid dates to `log` under the record number `record_number`
// (fields/dates.h; `four_digit_years` is --four-digit-years). Telephone
// numbers lose `area_code`, the local one (--area-code; empty: none).
// Reads nothing but `settings` and the record.
void ExtractFields(const HelpSettings& settings, bool four_digit_years, std::string_view area_code,
                   const std::array<std::string, 4>& group_lines, CurrentRecord& record,
                   int32_t record_number, LogSink& log);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_EXTRACT_FIELDS_H_
