#include "driver/authoring/draft_listing.h"

#include <algorithm>
#include <set>

#include "core/page_heading.h"
#include "core/text_ops.h"
#include "driver/authoring/draft_values.h"

namespace ferrule {

namespace {

constexpr double kMost = 0.8;        // "nearly all" values of a column
constexpr double kInStep = 0.9;      // records of two listings whose keys agree
constexpr int kGapShare = 50;        // a blank column may hold text on one line in this many
constexpr double kRunOnShare = 0.2;  // a run this much rarer than the one before may end it

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsTextLine(const std::string& line) { return ShapeOfLine(line).kind == LineForm::kText; }

std::set<std::string> HeadingKeys(const std::vector<std::string>& heading) {
  std::set<std::string> keys;
  for (const std::string& line : heading)
    if (std::string key = HeadingKey(line); !key.empty()) keys.insert(key);
  return keys;
}

bool IsValueLine(const std::string& line, const std::set<std::string>& heading_keys) {
  return IsTextLine(line) && !LooksLikePageHeading(line, heading_keys);
}

bool MatchesPattern(const RecordPattern& p, const std::string& line) {
  if (static_cast<int>(line.size()) < p.last) return false;
  for (int c = p.first; c <= p.last; ++c)
    if (!IsDigit(line[static_cast<size_t>(c - 1)])) return false;
  return !p.blank_after || static_cast<int>(line.size()) == p.last ||
         line[static_cast<size_t>(p.last)] == ' ';
}

// Digits up to column `at` (from 1) and a letter from it, on nearly every
// value line that holds text there.
bool KindChangesAt(const std::vector<const std::string*>& lines, int from, int at) {
  int looked = 0, changes = 0;
  for (const std::string* line : lines) {
    const std::string before = Trim(SubText(*line, from, at - from));
    const std::string after = Trim(SubText(*line, at, 255));
    if (before.empty() && after.empty()) continue;
    ++looked;
    if (!before.empty() && std::all_of(before.begin(), before.end(), IsDigit) && !after.empty() &&
        IsLetter(after[0]))
      ++changes;
  }
  return looked > 0 && changes >= kMost * looked;
}

// The digits that begin nearly every value of column `c`, all of one
// length and followed by a blank, as a column of their own.
bool LeadingNumber(const DraftColumn& c, DraftColumn* number) {
  int length = 0, same = 0;
  for (const std::string& v : c.values) {
    size_t n = 0;
    while (n < v.size() && IsDigit(v[n])) ++n;
    if (n == 0 || n >= v.size() || v[n] != ' ') continue;
    if (length == 0) length = static_cast<int>(n);
    if (static_cast<int>(n) == length) ++same;
  }
  if (length == 0 || length >= c.guess.length ||
      same < kMost * static_cast<double>(c.values.size()))
    return false;
  number->guess = c.guess;
  number->guess.length = length;
  number->guess.name = c.guess.name.substr(0, c.guess.name.find(' '));
  for (const std::string& raw : c.raw) number->raw.push_back(SubText(raw, 1, length));
  for (const std::string& v : c.values) number->values.push_back(Trim(SubText(v, 1, length)));
  number->type = 'N';
  return true;
}

// The share of records on which the two columns cut the same text.
double InStep(const DraftColumn& a, const DraftColumn& b) {
  if (a.guess.length != b.guess.length) return 0;
  const size_t n = std::min(a.raw.size(), b.raw.size());
  if (n == 0) return 0;
  size_t same = 0;
  for (size_t r = 0; r < n; ++r)
    if (a.raw[r] == b.raw[r] && !Trim(a.raw[r]).empty()) ++same;
  return static_cast<double>(same) / static_cast<double>(n);
}

// The lines that hold text within `run`.
int LinesIn(const std::vector<const std::string*>& lines, const TextRun& run) {
  int n = 0;
  for (const std::string* line : lines)
    if (!Trim(SubText(*line, run.column, run.length)).empty()) ++n;
  return n;
}

// A run that few lines reach, one blank past a run whose text goes up to
// that blank on each of them, is the end of the longest values of that run
// ("BAYOU FLEET SERVICES, LLC" in a column of shorter names), not a field.
void MergeRunOns(const std::vector<const std::string*>& lines, std::vector<TextRun>& runs) {
  for (size_t r = 1; r < runs.size();) {
    TextRun& left = runs[r - 1];
    const TextRun& right = runs[r];
    const int end = left.column + left.length - 1;
    bool runs_on =
        right.column == end + 2 && LinesIn(lines, right) < kRunOnShare * LinesIn(lines, left);
    for (const std::string* line : lines)
      if (runs_on && !Trim(SubText(*line, right.column, right.length)).empty() &&
          SubText(*line, end, 1) == " ")
        runs_on = false;
    if (!runs_on) {
      ++r;
      continue;
    }
    left.length = right.column + right.length - left.column;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(r));
  }
}

}  // namespace

std::vector<ColumnGuess> GuessColumns(const std::vector<std::string>& heading,
                                      const std::vector<std::string>& lines) {
  std::vector<ColumnGuess> columns;
  int ruler = -1;
  for (int i = static_cast<int>(heading.size()) - 1; i >= 0 && ruler < 0; --i)
    if (ShapeOfLine(heading[static_cast<size_t>(i)]).kind == LineForm::kRuler) ruler = i;
  // A ruler of one run across the page (a rule of equals signs) marks no
  // columns.
  if (ruler >= 0 && ShapeOfLine(heading[static_cast<size_t>(ruler)]).runs.size() < 2) ruler = -1;
  const std::set<std::string> keys = HeadingKeys(heading);
  std::vector<const std::string*> values;
  for (const std::string& line : lines)
    if (IsValueLine(line, keys)) values.push_back(&line);
  std::vector<TextRun> runs;
  if (ruler >= 0) {
    runs = ShapeOfLine(heading[static_cast<size_t>(ruler)]).runs;
  } else {
    std::vector<int> filled;
    for (const std::string* line : values) {
      if (filled.size() < line->size()) filled.resize(line->size());
      for (size_t c = 0; c < line->size(); ++c)
        if ((*line)[c] != ' ') ++filled[c];
    }
    const int most_blank = static_cast<int>(values.size()) / kGapShare;
    for (size_t c = 0; c < filled.size(); ++c) {
      if (filled[c] <= most_blank) continue;
      const int column = static_cast<int>(c) + 1;
      if (!runs.empty() && runs.back().column + runs.back().length == column)
        ++runs.back().length;
      else
        runs.push_back({column, 1});
    }
    MergeRunOns(values, runs);
  }
  // The column titles: the last line of text above the ruler, or above the
  // listing.
  std::string titles;
  for (int i = (ruler >= 0 ? ruler : static_cast<int>(heading.size())) - 1; i >= 0; --i)
    if (IsTextLine(heading[static_cast<size_t>(i)])) {
      titles = heading[static_cast<size_t>(i)];
      break;
    }
  const std::vector<TextRun> words = ShapeOfLine(titles).runs;
  // A title word that starts inside a run, over digits turning to letters,
  // starts a field of its own.
  std::vector<bool> cut;
  for (size_t r = 0; r < runs.size(); ++r) {
    cut.push_back(false);
    for (const TextRun& w : words) {
      TextRun& run = runs[r];
      if (w.column <= run.column || w.column > run.column + run.length - 1) continue;
      if (!KindChangesAt(values, run.column, w.column)) continue;
      const TextRun rest{w.column, run.column + run.length - w.column};
      run.length = w.column - run.column;
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(r) + 1, rest);
      cut.push_back(true);
      ++r;
      break;
    }
  }
  for (size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    ColumnGuess g;
    g.column = run.column;
    g.length = run.length;
    g.from = ruler >= 0 ? "the ruler" : "blank columns";
    g.cut_at_title = cut[r] || (r + 1 < cut.size() && cut[r + 1]);
    int from = 0, to = 0;
    for (const TextRun& w : words)
      if (w.column <= run.column + run.length - 1 && w.column + w.length - 1 >= run.column) {
        if (from == 0) from = w.column;
        to = w.column + w.length - 1;
      }
    if (from > 0) g.name = Trim(SubText(titles, from, to - from + 1));
    columns.push_back(g);
  }
  return columns;
}

DraftListing AnalyseListing(const ListingShape& shape) {
  DraftListing listing;
  listing.shape = &shape;
  listing.patterned = ProposeRecordPattern(shape, &listing.pattern);
  const std::set<std::string> keys = HeadingKeys(shape.opening);
  std::vector<std::string> records;
  for (const std::string& line : shape.lines) {
    const bool record =
        listing.patterned ? MatchesPattern(listing.pattern, line) : IsValueLine(line, keys);
    listing.record.push_back(record);
    if (record) records.push_back(line);
  }
  for (const ColumnGuess& g : GuessColumns(shape.opening, records)) {
    DraftColumn c;
    c.guess = g;
    for (const std::string& line : records) {
      c.raw.push_back(SubText(line, g.column, g.length));
      c.values.push_back(Trim(c.raw.back()));
    }
    c.type = GuessType(c.values, g.name, &c.sure);
    for (const std::string& v : NonEmpty(c.values))
      c.zip_at_end = std::max(c.zip_at_end, TrailingZipLength(v));
    if (Share(NonEmpty(c.values), [](const std::string& v) { return TrailingZipLength(v) > 0; }) <
        kMost)
      c.zip_at_end = 0;
    listing.columns.push_back(std::move(c));
  }
  listing.keys = listing.columns;
  for (const DraftColumn& c : listing.columns)
    if (DraftColumn number; LeadingNumber(c, &number)) listing.keys.push_back(std::move(number));
  return listing;
}

int FindKeys(std::vector<DraftListing>& listings) {
  int best_reach = 1;
  int best_a = -1;
  std::vector<int> best_b;
  for (size_t a = 0; a < listings[0].keys.size(); ++a) {
    const DraftColumn& ca = listings[0].keys[a];
    std::set<std::string> distinct(ca.values.begin(), ca.values.end());
    if (distinct.size() * 2 < ca.values.size()) continue;  // a code, not a key
    std::vector<int> bs;
    for (size_t k = 1; k < listings.size(); ++k) {
      int found = -1;
      for (size_t b = 0; b < listings[k].keys.size() && found < 0; ++b)
        if (InStep(ca, listings[k].keys[b]) >= kInStep) found = static_cast<int>(b);
      if (found < 0) break;
      bs.push_back(found);
    }
    if (static_cast<int>(bs.size()) + 1 > best_reach) {
      best_reach = static_cast<int>(bs.size()) + 1;
      best_a = static_cast<int>(a);
      best_b = bs;
    }
  }
  if (best_a < 0) return 1;
  listings[0].key = best_a;
  for (size_t k = 1; k < static_cast<size_t>(best_reach); ++k) listings[k].key = best_b[k - 1];
  return best_reach;
}

}  // namespace ferrule
