#ifndef FERRULE_DRIVER_DRAFT_HELP_H_
#define FERRULE_DRIVER_DRAFT_HELP_H_

#include <string>
#include <vector>

#include "driver/authoring/draft_listing.h"
#include "driver/authoring/draft_values.h"
#include "helpfile/help_text.h"
#include "input/report_shape.h"

namespace ferrule {

// What a draft is made from: a printed report, or the numbered line files
// of an earlier split (one listing each, no headings).
struct DraftSource {
  std::string name;           // as the user gave it, for the notes
  std::string input_ext;      // the report's extension (".TXT"); for line files the one to read
  bool from_report = true;    // false: numbered line files
  ReportShape shape;          // the listings; for line files, one per file and no opening
  std::string check_options;  // options the check and the run take too (" --area-code 318")
  std::vector<std::string> files_read;  // the report, or the numbered line files read
};

// The help file guessed from `source`: the listings and the page heading
// count from the report's shape; per listing the fields from the ruler of
// dashes under the column titles, else from the columns blank on nearly
// every line; names from the title line above; type letters and roles from
// the values; the synchronisation keys of parallel listings (a column that
// holds the same text on the same line of each); DIF output, the database
// off, only the rules the roles need; the line patterns of grouped
// listings (records, group headers and ends, the group's value); notes on
// what was guessed from what, and on each guess it is unsure of.
HelpDraft DraftHelp(const DraftSource& source);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DRAFT_HELP_H_
