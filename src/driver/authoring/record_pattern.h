#ifndef FERRULE_DRIVER_RECORD_PATTERN_H_
#define FERRULE_DRIVER_RECORD_PATTERN_H_

#include <string>
#include <vector>

#include "input/report_shape.h"

namespace ferrule {

// A record pattern for one listing, as a draft proposes it: the columns
// from the first column on which most of its lines hold a digit.
struct RecordPattern {
  int first = 0;  // columns from 1
  int last = 0;
  bool blank_after = false;  // every matching line is blank just past them
  int lines = 0;             // the lines looked at
  int matching = 0;
};

// The pattern of `shape`'s records, when more than half of the lines that
// hold text (page headings and rulers left out) hold digits in the same
// columns and some lines, blank ones counted, do not; false otherwise:
// every line is a record, or no such shape is shared by most of them.
bool ProposeRecordPattern(const ListingShape& shape, RecordPattern* pattern);

// The statement and the comment above it, for listing `listing` (from 1):
// "Record 1: 1-6 digit, 7 blank".
std::vector<std::string> RecordPatternLines(const RecordPattern& pattern, int listing);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_PATTERN_H_
