/*
 * Finds the run of columns in which most text lines of a listing hold digits and words it as a
 * Record statement with a comment above it. ProposeRecordPattern first sets aside rulers, page
 * breaks and page headings, then finds the columns, then counts the lines that fit the whole run.
 * RecordPatternLines only formats that result, so it needs a pattern for which the search returned
 * true. Columns count from 1, string indexes from 0.
 */
#include "driver/authoring/record_pattern.h"

#include <algorithm>
#include <set>

#include "core/page_heading.h"

namespace ferrule {

namespace {

constexpr int kSearchColumns = 40;  // where the digits of a record's number may start
constexpr double kShared = 0.5;     // "most lines": more than half

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Both ends are included. A line shorter than `last` does not match, which also stops the widening
// of the run past the longest line.
bool DigitsAt(const std::string& line, int first, int last) {
  if (static_cast<int>(line.size()) < last) return false;
  for (int c = first; c <= last; ++c)
    if (!IsDigit(line[static_cast<size_t>(c - 1)])) return false;
  return true;
}

std::string Columns(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

bool ProposeRecordPattern(const ListingShape& shape, RecordPattern* pattern) {
  std::set<std::string> keys;
  for (const std::string& line : shape.opening)
    if (std::string key = HeadingKey(line); !key.empty()) keys.insert(key);
  std::vector<const std::string*> looked;
  for (const std::string& line : shape.lines) {
    const LineForm kind = ShapeOfLine(line).kind;
    if (kind == LineForm::kRuler || kind == LineForm::kPageBreak) continue;
    if (kind == LineForm::kText && LooksLikePageHeading(line, keys)) continue;
    looked.push_back(&line);
  }
  // Blank lines are never records, so they count against no shape.
  const int n = static_cast<int>(looked.size());
  // The majority is taken of the lines with text: GROUP X, a blank, 1001 A, 1002 B, 1003 C and **
  // 3 give n 6 and text 5, so 3 matches pass (3 > 2.5).
  const int text =
      static_cast<int>(std::count_if(looked.begin(), looked.end(), [](const std::string* l) {
        return ShapeOfLine(*l).kind != LineForm::kBlank;
      }));
  if (text == 0) return false;
  auto shared = [&](int column) {
    int digits = 0;
    for (const std::string* line : looked)
      if (DigitsAt(*line, column, column)) ++digits;
    return digits > kShared * text;
  };
  RecordPattern p;
  for (int c = 1; c <= kSearchColumns && p.first == 0; ++c)
    if (shared(c)) p.first = c;
  if (p.first == 0) return false;
  p.last = p.first;
  while (shared(p.last + 1)) ++p.last;
  p.lines = n;
  p.blank_after = true;
  for (const std::string* line : looked)
    if (DigitsAt(*line, p.first, p.last)) {
      ++p.matching;
      // Index `last` is column last + 1; a line that ends before it counts as not blank.
      if (static_cast<int>(line->size()) <= p.last || (*line)[static_cast<size_t>(p.last)] != ' ')
        p.blank_after = false;
    }
  // Each column won its own majority, perhaps from different lines, so the whole run must win one
  // too. On false `*pattern` is left as it was.
  if (p.matching <= kShared * text || p.matching == n) return false;
  *pattern = p;
  return true;
}

std::vector<std::string> RecordPatternLines(const RecordPattern& p, int listing) {
  const std::string columns = p.first == p.last ? "column " + Columns(p.first, p.last)
                                                : "columns " + Columns(p.first, p.last);
  std::string test = Columns(p.first, p.last) + " digit";
  if (p.blank_after) test += ", " + std::to_string(p.last + 1) + " blank";
  return {"; Listing " + std::to_string(listing) + ": " + std::to_string(p.matching) + " of " +
              std::to_string(p.lines) + " lines hold digits in " + columns + ", " +
              std::to_string(p.lines - p.matching) +
              " do not (group headers, totals, blank lines...): only the first are records.",
          "Record " + std::to_string(listing) + ": " + test};
}

}  // namespace ferrule
