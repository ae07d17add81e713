#ifndef FERRULE_FIELDS_EXTRACT_FIELDS_H_
#define FERRULE_FIELDS_EXTRACT_FIELDS_H_

#include "core/run_state.h"

namespace ferrule {

// Fills the field values of the current record from the record line
// buffer, fields 1 to the field count (at most 60) in table order: each is
// cut from its line at its column (0 counts as 1) and length, trimmed of
// spaces, cut to 40 characters and converted by its type letter (D date,
// H telephone, M mixed case, S nine digits, U upper case, Z zip; any other
// letter keeps the trimmed text). The result is cut to 40 characters.
// A group field (help file line patterns) is cut from the last group header
// line of the listing its line names, empty when there is none.
// A field of line 0 keeps its value. A field whose line is above the input
// file count (or above 3) is not read from any line: its value becomes empty
// and is not converted.
// May set run.record.area_code, shorten the field before a zip field, and write
// invalid dates to the exception log (fields/dates.h).
void ExtractFields(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_EXTRACT_FIELDS_H_
