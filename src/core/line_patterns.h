#ifndef FERRULE_CORE_LINE_PATTERNS_H_
#define FERRULE_CORE_LINE_PATTERNS_H_

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace ferrule {

// Which lines of a listing are records. A printed listing grouped by
// salesperson or by month holds lines that are not: a header above each
// group, a subtotal below it, blank lines, a footer. The help file's line
// pattern section (helpfile/line_section.h) says per listing how to tell
// them apart; without it every line is a record.

// What a line of a listing is, in the order the counts are reported.
enum class LineKind : uint8_t { kRecord, kHeader, kGroupEnd, kBlank, kOther };
inline constexpr int kLineKindCount = 5;

// One test of a few columns: every column from `first` to `last` (from 1)
// holds a digit, a letter, a blank or anything but a blank, or the line
// holds `text` from column `first`. A column past the line's end holds a
// blank.
struct ColumnTest {
  enum class Holds : uint8_t { kDigit, kLetter, kBlank, kNonBlank, kText };
  int first = 1;
  int last = 1;
  Holds holds = Holds::kDigit;
  std::string text;  // for kText
};

// What the first columns of a line must hold, one set of allowed bytes a
// column: the form every pattern is tested in on the record path, a few
// bit tests a column. A column past the line's end holds a blank; a line
// shorter than `min_length` never matches.
struct FixedColumns {
  std::vector<std::bitset<256>> allowed;
  size_t min_length = 0;
  bool Matches(std::string_view line) const {
    if (line.size() < min_length) return false;
    const size_t n = allowed.size(), in_line = std::min(n, line.size());
    for (size_t i = 0; i < in_line; ++i)
      if (!allowed[i][static_cast<unsigned char>(line[i])]) return false;
    for (size_t i = in_line; i < n; ++i)
      if (!allowed[i][' ']) return false;
    return true;
  }
};

// A compiled POSIX extended regular expression, shared by the copies of
// the settings that hold it. It is matched by an engine whose time is
// linear in the line and whose memory is bounded, so no expression a help
// file holds can stall a run; back-references, which no such engine can
// match, are refused, and so is an expression too large to compile within
// that bound. A program built without the engine refuses every expression.
class LineRegex {
 public:
  // Null, with the reason in *error, when `expression` does not compile or
  // is refused.
  static std::shared_ptr<const LineRegex> Compile(const std::string& expression,
                                                  std::string* error);
  // False in a program built without the engine.
  static bool Available();
  ~LineRegex();
  LineRegex(const LineRegex&) = delete;
  LineRegex& operator=(const LineRegex&) = delete;
  bool Matches(std::string_view line) const;

 private:
  LineRegex() = default;
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
  // What an anchored expression demands of the first columns
  // ("^[0-9]{6} " of columns 1-7), tested before the engine is called, so
  // that most lines that fail cost a few bit tests. When it is the whole
  // expression (`whole_`), the engine is not called at all.
  FixedColumns opening_;
  bool whole_ = false;
};

// One pattern: all of its column tests hold, or its expression matches.
// The tests are matched in their compiled form (CompileColumnTests).
struct LinePattern {
  std::vector<ColumnTest> tests;
  FixedColumns columns;                    // the tests, compiled
  std::shared_ptr<const LineRegex> regex;  // set instead of tests
  std::string source;                      // as the help file writes it
  int help_line = 0;                       // where the help file writes it
};

// The patterns of one listing. Several patterns of a kind are
// alternatives.
struct ListingPatterns {
  std::vector<LinePattern> record;  // empty: every other line is a record
  std::vector<LinePattern> header;  // a group begins: its header line
  std::vector<LinePattern> clear;   // a group ends: its values are cleared
  bool any() const { return !record.empty() || !header.empty() || !clear.empty(); }
};

// The line pattern section of a help file.
struct LinePatterns {
  std::array<ListingPatterns, 4> listings;  // listings 1-3; entry 0 unused
  // Fields 1-60 that are cut from the group header of the listing their
  // line names, instead of from the record line.
  std::array<bool, 61> group_field{};
  bool on = false;  // the help file holds the section
};

// Fills pattern.columns from pattern.tests: what each column may hold is
// what every test of it allows.
void CompileColumnTests(LinePattern& pattern);

bool Matches(const LinePattern& pattern, std::string_view line);

// What `line` is by `listing`'s patterns: a header when a header pattern
// matches, else a group end when a clearing pattern matches, else a record
// when there is no record pattern or one matches, else blank (nothing but
// blanks) or other.
LineKind ClassifyLine(const ListingPatterns& listing, std::string_view line);

// True when listing `k` (1-3) has line patterns.
inline bool HasLinePatterns(const LinePatterns& patterns, int k) {
  return patterns.on && patterns.listings[k].any();
}

// True when `line` would be a record of listing `k`: every line is, when
// the listing has no patterns.
inline bool IsRecordLine(const LinePatterns& patterns, int k, std::string_view line) {
  return !HasLinePatterns(patterns, k) ||
         ClassifyLine(patterns.listings[k], line) == LineKind::kRecord;
}

// "group header", "group end", "blank", "other" (and "record").
std::string_view LineKindName(LineKind kind);

// What the reading of a run keeps of its listings' lines.
struct ListingLines {
  // The last group header line of each listing; empty before the first and
  // after a group end.
  std::array<std::string, 4> group_line;
  // Lines that were not records, by listing and kind.
  std::array<std::array<int32_t, kLineKindCount>, 4> skipped{};
  // Input file 1's next record line, read ahead to tell whether a record
  // is left.
  std::string ahead;
  ExtraLetters ahead_letters;  // the letters of `ahead` beyond code page 437
  bool has_ahead = false;
};

}  // namespace ferrule

#endif  // FERRULE_CORE_LINE_PATTERNS_H_
