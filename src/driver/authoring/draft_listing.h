#ifndef FERRULE_DRIVER_DRAFT_LISTING_H_
#define FERRULE_DRIVER_DRAFT_LISTING_H_

#include <string>
#include <vector>

#include "driver/authoring/record_pattern.h"
#include "input/report_shape.h"

namespace ferrule {

// A field of a listing, as the draft finds it (columns from 1).
struct ColumnGuess {
  int column = 0;
  int length = 0;
  std::string name;  // from the title line; empty when none stands above it
  std::string from;  // "the ruler" or "blank columns"
  // Cut where a title word starts over a change from digits to letters.
  bool cut_at_title = false;
};

// The fields of one listing: the runs of the last ruler line among
// `heading` (the lines above the listing) when it has more than one, else
// the runs of columns that hold text on more than one line in fifty of the
// lines of `lines` that hold values (a blank line, a ruler or a page
// heading left among them does not count); a run is cut in two where a
// title word starts over a column before which nearly every value holds
// digits and from which it goes on with a letter.
std::vector<ColumnGuess> GuessColumns(const std::vector<std::string>& heading,
                                      const std::vector<std::string>& lines);

// A column of one listing with what its record lines hold.
struct DraftColumn {
  ColumnGuess guess;
  std::vector<std::string> raw;     // every record line's cut, as a key is cut
  std::vector<std::string> values;  // the same, trimmed
  char type = 'U';
  bool sure = true;       // the type letter holds for every value
  size_t zip_at_end = 0;  // nearly every value ends in a zip code, at most this long
};

// One listing as the draft reads it.
struct DraftListing {
  const ListingShape* shape = nullptr;
  bool patterned = false;  // not every line is a record: `pattern` tells them
  RecordPattern pattern;
  std::vector<bool> record;  // per line of shape->lines
  std::vector<DraftColumn> columns;
  // What may keep it in step with the other listings: every column, then
  // the number that begins a column wider than it.
  std::vector<DraftColumn> keys;
  int key = -1;  // the key, an index into keys; -1: none
};

// The record lines of `shape` (by the record pattern the draft proposes
// for it, when it proposes one), their columns and type letters.
DraftListing AnalyseListing(const ListingShape& shape);

// The column of listing 1 whose record lines hold the same text, record by
// record, as a column of each following listing, for as many listings as
// any is; sets their `key` and returns how many listings in all it keeps
// together (1: none).
int FindKeys(std::vector<DraftListing>& listings);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DRAFT_LISTING_H_
