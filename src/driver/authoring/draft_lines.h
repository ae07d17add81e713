#ifndef FERRULE_DRIVER_DRAFT_LINES_H_
#define FERRULE_DRIVER_DRAFT_LINES_H_

#include <string>
#include <vector>

#include "driver/authoring/draft_listing.h"

namespace ferrule {

// A field cut from a listing's group header line: a value that changes
// from group to group (the salesperson of "SALESPERSON: JRB").
struct DraftGroupField {
  int listing = 0;  // 1-3; 0: none found
  int column = 0;
  int length = 0;
  std::string name;  // the header's opening word ("SALESPERSON")
  std::string role;  // "SlsPer", "Team" or empty
  int groups = 0;    // distinct values seen
};

// The Header and Clear statements for listing `k` (from 1) of a patterned
// listing, each with a comment line above it saying what it matched:
// Header for the lines that open a group (no digits where the records hold
// them, a record next), by the text they open with; Clear for the lines
// that end one (after the records, under a numeric column, holding a total
// word or a rule of dashes), by the column of that word or rule. Empty when
// none is found. When the headers carry values that change from group to
// group, *groups gets them (unless it holds some already).
std::vector<std::string> DraftGroupLines(const DraftListing& listing, int k,
                                         std::vector<DraftGroupField>* groups);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DRAFT_LINES_H_
