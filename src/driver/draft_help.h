#ifndef FERRULE_DRIVER_DRAFT_HELP_H_
#define FERRULE_DRIVER_DRAFT_HELP_H_

#include <string>
#include <vector>

#include "helpfile/help_text.h"
#include "input/report_shape.h"

namespace ferrule {

// What a draft is made from: a printed report, or the numbered line files
// of an earlier split (one listing each, no headings).
struct DraftSource {
  std::string name;         // as the user gave it, for the notes
  std::string input_ext;    // the report's extension (".TXT"); for line files the one to read
  bool from_report = true;  // false: numbered line files
  ReportShape shape;        // the listings; for line files, one per file and no opening
};

// The help file guessed from `source`: the listings and the page heading
// count from the report's shape; per listing the fields from the ruler of
// dashes under the column titles, else from the columns blank on nearly
// every line; names from the title line above; type letters and roles from
// the values; the synchronisation keys of parallel listings (a column that
// holds the same text on the same line of each); DIF output, the database
// off, only the rules the roles need; notes on what was guessed from what.
HelpDraft DraftHelp(const DraftSource& source);

// A field of a listing, as the draft finds it (columns from 1).
struct ColumnGuess {
  int column = 0;
  int length = 0;
  std::string name;  // from the title line; empty when none stands above it
  std::string from;  // "the ruler" or "blank columns"
};

// The fields of one listing: the runs of the last ruler line among
// `heading` (the lines above the listing) when there is one, else the runs
// of columns that hold text on more than one line in fifty of the lines of
// `lines` that hold values (a blank line, a ruler or a page heading left
// among them does not count).
std::vector<ColumnGuess> GuessColumns(const std::vector<std::string>& heading,
                                      const std::vector<std::string>& lines);

// The type letter the values suggest: D dates, H telephone numbers, Z zip
// codes, N numbers, M names in capitals, else U. `name` is the column's
// title, which tells zips from other five-digit numbers.
char GuessType(const std::vector<std::string>& values, const std::string& name);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DRAFT_HELP_H_
