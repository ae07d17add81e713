#ifndef FERRULE_INPUT_LINE_SKIPPING_H_
#define FERRULE_INPUT_LINE_SKIPPING_H_

#include <string>

#include "core/line_patterns.h"
#include "input/record_input.h"
#include "platform/screen.h"

namespace ferrule {

// The lines of a listing that are not records, by the help file's line
// patterns (core/line_patterns.h). They are taken out as each input file is
// read, before the files are put in step, so listings whose headers,
// subtotals and blank lines differ in number still pair record n with
// record n.

// Whether `line`, read from listing `k`, is a record. A line that is not
// is counted by its kind in `lines`; a group header becomes the listing's
// group line (whose fields the group fields are cut from), and a group end
// empties it.
bool TakeListingLine(const LinePatterns& patterns, ListingLines& lines, int k,
                     const std::string& line);

// Forgets the group lines, the counts and the line read ahead: a run's
// reading begins.
void ResetListingLines(ListingLines& lines);

// Once the last record is in: counts the lines left in input files 2 and 3
// that are not records (their footers; the records left there stay unread,
// as always), then says how many lines of each listing were not records,
// of which kind, one line a listing in the log ("REP.2: 9 lines not
// records: 3 group header, 3 group end, 2 blank, 1 other") and their sums on
// rows 8 and 9 of the main window of `screen` ("Lines not records: 27", "6
// header, 6 end, 10 blank, 5 other"). Nothing when no line was skipped.
void ReportSkippedLines(RecordInput& in, Screen& screen);

}  // namespace ferrule

#endif  // FERRULE_INPUT_LINE_SKIPPING_H_
