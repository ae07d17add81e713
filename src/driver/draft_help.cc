/*
 * Turns the shape of a report's listings, or of line files split earlier, into a draft help file
 * with notes that explain each guess. DraftHelp sends up to three listings through Analyse, which
 * cuts columns with GuessColumns and types them with GuessType; FindKeys then looks for a column
 * that repeats line by line across the listings, and listings out of step are dropped. The
 * remaining columns become planned fields, some get roles by title or values, and roles may insert
 * further fields. Field numbers are part of role names, so they are given last, once nothing more
 * is inserted or cut.
 */
#include "driver/draft_help.h"

#include <algorithm>
#include <set>

#include "core/page_heading.h"
#include "core/text_ops.h"
#include "driver/record_pattern.h"
#include "output/cell_values.h"

namespace ferrule {

namespace {

// The note DraftHelp adds when it shortens the field list has this number written out in its text,
// so the two must change together.
constexpr int kMaxDraftFields = 60;
constexpr int kMaxListings = 3;
constexpr double kMost = 0.8;    // "nearly all" values of a column
constexpr double kInStep = 0.9;  // lines of two listings whose keys agree
constexpr int kGapShare = 50;    // a blank column may hold text on one line in this many
constexpr int kVinLength = 17;
constexpr int kZipLength = 5;

// Plain ASCII ranges: the result does not depend on the locale, and a byte above 127 is neither
// digit nor letter.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// An empty value is refused, which is what turns away a date with an empty part, such as 12//89.
bool AllDigits(std::string_view v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), IsDigit);
}

// Takes digits only and does not guard against overflow; MonthDay tests both the digits and the
// length of at most two before it calls this.
int NumberOf(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The day is held to 1-31 whatever the month, since this only has to recognise a column of dates,
// not validate one.
bool MonthDay(std::string_view m, std::string_view d) {
  return AllDigits(m) && AllDigits(d) && m.size() <= 2 && d.size() <= 2 && NumberOf(m) >= 1 &&
         NumberOf(m) <= 12 && NumberOf(d) >= 1 && NumberOf(d) <= 31;
}

bool HasSeparator(std::string_view v) {
  return v.find('/') != std::string_view::npos || v.find('-') != std::string_view::npos;
}

// Month first, as the reports print them: 12/01/89, 12-01-1989, 120189.
bool LooksLikeDate(std::string_view v) {
  if (HasSeparator(v)) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    // The loop runs one step past the last character so that the same branch also pushes the final
    // part; the end test comes first, so v[i] is not read there. 12/01/89 gives 12, 01 and 89,
    // while 12/01 gives two parts and is refused below.
    for (size_t i = 0; i <= v.size(); ++i)
      if (i == v.size() || v[i] == '/' || v[i] == '-') {
        parts.push_back(v.substr(from, i - from));
        from = i + 1;
      }
    return parts.size() == 3 && MonthDay(parts[0], parts[1]) && AllDigits(parts[2]) &&
           (parts[2].size() == 2 || parts[2].size() == 4);
  }
  // Without separators the first two digits are the month and the next two the day: 120189 passes,
  // 130189 does not. An order number can pass as well, so GuessType wants further evidence.
  return (v.size() == 6 || v.size() == 8) && AllDigits(v) &&
         MonthDay(v.substr(0, 2), v.substr(2, 2));
}

// Counts digits and lets only telephone punctuation stand between them. A hyphen or an opening
// parenthesis is required, so 555-1234 passes but 5551234 stays a plain number.
bool LooksLikePhone(std::string_view v) {
  int digits = 0;
  for (char c : v) {
    if (IsDigit(c))
      ++digits;
    else if (c != '-' && c != '(' && c != ')' && c != ' ' && c != '.')
      return false;
  }
  return (digits == 7 || digits == 10 || digits == 11) &&
         (v.find('-') != std::string_view::npos || v.find('(') != std::string_view::npos);
}

// Accepts 12345 and 12345-6789. Five bare digits may be some other number, so GuessType also looks
// at the column title or for a longer value.
bool LooksLikeZip(std::string_view v) {
  return (v.size() == 5 && AllDigits(v)) ||
         (v.size() == 10 && v[5] == '-' && AllDigits(v.substr(0, 5)) && AllDigits(v.substr(6)));
}

// Asks the output's own cell shaping, so that a column is typed N by the same test that decides
// whether a value stays text.
bool LooksLikeNumber(std::string_view v) { return !ShapeNumericValue(v).as_text; }

// At least one capital is needed, so a value of punctuation alone is not a name; a single digit or
// small letter refuses it. O'BRIEN, J. passes, ROUTE 9 does not.
bool LooksLikeCapitalName(std::string_view v) {
  bool letter = false;
  for (char c : v) {
    if (IsUpper(c))
      letter = true;
    else if (IsDigit(c) || IsLower(c) ||
             std::string_view(" ,.'&-").find(c) == std::string_view::npos)
      return false;
  }
  return letter;
}

// Needs both a digit and a letter, which keeps out a 17-digit number and a 17-letter word. Only
// the length and the kinds of character are tested, not a check digit.
bool LooksLikeVin(std::string_view v) {
  if (v.size() != kVinLength) return false;
  bool digit = false, letter = false;
  for (char c : v) {
    if (IsDigit(c))
      digit = true;
    else if (IsUpper(c))
      letter = true;
    else
      return false;
  }
  return digit && letter;
}

// No values give 0, which avoids a division by zero and stays below the thresholds the callers
// compare with.
template <typename Test>
double Share(const std::vector<std::string>& values, Test test) {
  if (values.empty()) return 0;
  return static_cast<double>(std::count_if(values.begin(), values.end(), test)) /
         static_cast<double>(values.size());
}

// Analyse has trimmed the values, so a blank cut is an empty string here and does not weigh on the
// shares.
std::vector<std::string> NonEmpty(const std::vector<std::string>& values) {
  std::vector<std::string> out;
  for (const std::string& v : values)
    if (!v.empty()) out.push_back(v);
  return out;
}

// A title in capitals with blanks and dots taken out: "R.O. NO" gives "RONO".
std::string Compact(std::string_view name) {
  std::string out;
  for (char c : ToUpperCase(name))
    if (c != ' ' && c != '.') out.push_back(c);
  return out;
}

// The compacted title must equal a head plus one of the tails, not merely begin with it: "Deal
// No." becomes DEALNO and matches DEAL, but DEALER does not. Heads must be written as Compact
// leaves a title, in capitals without blanks or dots; a slash stays, so RO and R/O are separate
// heads.
bool TitleIs(const std::string& name, std::initializer_list<std::string_view> heads) {
  const std::string c = Compact(name);
  for (std::string_view head : heads)
    for (std::string_view tail : {"", "#", "NO", "NBR", "NUM", "NUMBER"})
      if (c == std::string(head) + std::string(tail)) return true;
  return false;
}

// Columns count from 1 and both ends are included: column 5 with length 3 reads "columns 5-7".
std::string Cols(int column, int length) {
  return length <= 1
             ? "column " + std::to_string(column)
             : "columns " + std::to_string(column) + "-" + std::to_string(column + length - 1);
}

const char* TypeReason(char type) {
  switch (type) {
    case 'D': return "D: dates";
    case 'H': return "H: telephone numbers";
    case 'Z': return "Z: zip codes";
    case 'N': return "N: numbers";
    case 'M': return "M: names in capitals";
    default: return "U: text";
  }
}

// A column of one listing with what its lines hold.
struct Column {
  ColumnGuess guess;
  // Has an entry for blank and heading lines too, so entry r stands for line r of the listing.
  // InStep compares two listings by that index; `values` skips lines and cannot be used so.
  std::vector<std::string> raw;     // every line's cut, as a key is cut
  std::vector<std::string> values;  // the text lines' cuts, trimmed
  char type = 'U';
};

// Points into the DraftSource without owning it, so the source must outlive the Listing. `keys`
// begins with a copy of `columns` in the same order, so a key index below columns.size() is also
// the index of that column.
struct Listing {
  const ListingShape* shape = nullptr;
  std::vector<Column> columns;
  // What may keep it in step with the other listings: every column, then
  // the number that begins a column wider than it (an order number run
  // into the name after it on some lines, such as group headers).
  std::vector<Column> keys;
  int key = -1;  // the key, an index into keys; -1: none
};

bool IsTextLine(const std::string& line) { return ShapeOfLine(line).kind == LineForm::kText; }

// What the lines above a listing look like, for telling its records from a
// page heading left among them.
std::set<std::string> HeadingKeys(const std::vector<std::string>& heading) {
  std::set<std::string> keys;
  for (const std::string& line : heading)
    if (std::string key = HeadingKey(line); !key.empty()) keys.insert(key);
  return keys;
}

// A line that holds values: text, and not a page heading.
bool IsRecordLine(const std::string& line, const std::set<std::string>& heading_keys) {
  return IsTextLine(line) && !LooksLikePageHeading(line, heading_keys);
}

// The digits that begin nearly every value of column `c`, all of one
// length and followed by a blank, as a column of their own.
bool LeadingNumber(const ListingShape& shape, const Column& c, Column* number) {
  int length = 0, same = 0;
  for (const std::string& v : c.values) {
    size_t n = 0;
    while (n < v.size() && IsDigit(v[n])) ++n;
    // Only digits ended by a blank count: "10234 SMITH" does, "10234SMITH" and a bare "10234" do
    // not. A skipped value still counts in the total below and so lowers the share.
    if (n == 0 || n >= v.size() || v[n] != ' ') continue;
    if (length == 0) length = static_cast<int>(n);
    if (static_cast<int>(n) == length) ++same;
  }
  // The first number found set the length, and the others had to agree with it. Of ten values
  // eight must do so; seven are too few.
  if (length == 0 || length >= c.guess.length ||
      same < kMost * static_cast<double>(c.values.size()))
    return false;
  number->guess = c.guess;
  number->guess.length = length;
  // The number takes the first word of the title: "RO CUSTOMER" gives "RO". A title without a
  // blank is kept whole, since find then returns npos.
  number->guess.name = c.guess.name.substr(0, c.guess.name.find(' '));
  // Cut again from the lines at the shorter length, because InStep compares raw cuts and refuses
  // columns of different lengths.
  for (const std::string& line : shape.lines)
    number->raw.push_back(SubText(line, c.guess.column, length));
  for (const std::string& v : c.values) number->values.push_back(Trim(SubText(v, 1, length)));
  number->type = 'N';
  return true;
}

Listing Analyse(const ListingShape& shape) {
  Listing listing;
  listing.shape = &shape;
  const std::set<std::string> keys = HeadingKeys(shape.opening);
  for (const ColumnGuess& g : GuessColumns(shape.opening, shape.lines)) {
    Column c;
    c.guess = g;
    for (const std::string& line : shape.lines) {
      std::string cut = SubText(line, g.column, g.length);
      // The trimmed copy must be taken before the next line moves the cut away. Heading lines are
      // kept out of the values, as their text would spoil the type guess.
      if (IsRecordLine(line, keys)) c.values.push_back(Trim(cut));
      c.raw.push_back(std::move(cut));
    }
    c.type = GuessType(c.values, g.name);
    listing.columns.push_back(std::move(c));
  }
  // Copied before any leading number is appended: the numbers then lie past the end of the
  // columns, which DraftHelp relies on when it leaves out a key column.
  listing.keys = listing.columns;
  for (const Column& c : listing.columns)
    if (Column number; LeadingNumber(shape, c, &number)) listing.keys.push_back(std::move(number));
  return listing;
}

// The share of lines on which the two columns cut the same text.
double InStep(const Column& a, const Column& b) {
  if (a.guess.length != b.guess.length) return 0;
  // Only the lines both listings have are compared. A pair of blank cuts counts as a line but not
  // as a match, so a column that is often blank cannot be a key: of 20 lines, 18 must match with
  // text in them.
  const size_t n = std::min(a.raw.size(), b.raw.size());
  if (n == 0) return 0;
  size_t same = 0;
  for (size_t r = 0; r < n; ++r)
    if (a.raw[r] == b.raw[r] && !Trim(a.raw[r]).empty()) ++same;
  return static_cast<double>(same) / static_cast<double>(n);
}

// The column of listing 1 that is in step with a column of each following
// listing, for as many listings as any is; returns how many listings in
// all it keeps together (1: none).
int FindKeys(std::vector<Listing>& listings) {
  // Needs at least one listing. A reach of 1 means listing 1 alone, and then no key is set in any
  // listing; otherwise keys are set in just the first best_reach listings and the caller drops the
  // others.
  int best_reach = 1;
  int best_a = -1;
  std::vector<int> best_b;
  for (size_t a = 0; a < listings[0].keys.size(); ++a) {
    const Column& ca = listings[0].keys[a];
    std::set<std::string> distinct(ca.values.begin(), ca.values.end());
    // Fewer than half the values distinct rules the column out: with 100 values, 49 distinct ones
    // are too few and 50 are enough. A repeated code could agree line by line without identifying
    // a record.
    if (distinct.size() * 2 < ca.values.size()) continue;  // a code, not a key
    std::vector<int> bs;
    for (size_t k = 1; k < listings.size(); ++k) {
      int found = -1;
      for (size_t b = 0; b < listings[k].keys.size() && found < 0; ++b)
        if (InStep(ca, listings[k].keys[b]) >= kInStep) found = static_cast<int>(b);
      // The chain must be unbroken from listing 2 on; a match in listing 3 does not count when
      // listing 2 has none.
      if (found < 0) break;
      bs.push_back(found);
    }
    // Strictly greater, so on a tie the earlier column wins, and a whole column is preferred to a
    // leading number, since those come last in keys.
    if (static_cast<int>(bs.size()) + 1 > best_reach) {
      best_reach = static_cast<int>(bs.size()) + 1;
      best_a = static_cast<int>(a);
      best_b = bs;
    }
  }
  if (best_a < 0) return 1;
  listings[0].key = best_a;
  // best_b has no entry for listing 1, hence the shift by one.
  for (size_t k = 1; k < static_cast<size_t>(best_reach); ++k) listings[k].key = best_b[k - 1];
  return best_reach;
}

// A field of the draft before it has its number: roles are named by it.
struct Planned {
  DraftEntry entry;
  std::string role;  // "Deal#", "Fname", ...: the name becomes "@Role n"
};

std::string LinesOfListing(const ListingShape& s) {
  if (s.line_numbers.empty()) return "no lines";
  return "report lines " + std::to_string(s.line_numbers.front()) + "-" +
         std::to_string(s.line_numbers.back()) + " (" + std::to_string(s.lines.size()) +
         " record lines)";
}

std::string TitleOf(const DraftSource& source) {
  if (!source.shape.listings.empty())
    for (const std::string& line : source.shape.listings[0].opening)
      if (IsTextLine(line)) {
        std::string t = Trim(line);
        // Two blanks in a row are taken as the end of the title, so "SALES REPORT   PAGE 1" gives
        // "SALES REPORT". The line is already trimmed, so the gap cannot be at its start.
        if (size_t gap = t.find("  "); gap != std::string::npos) t.resize(gap);
        if (!t.empty()) return Cut(t, 55);
      }
  return Cut("Drafted from " + source.name, 55);
}

}  // namespace

std::vector<ColumnGuess> GuessColumns(const std::vector<std::string>& heading,
                                      const std::vector<std::string>& lines) {
  std::vector<ColumnGuess> columns;
  int ruler = -1;
  // Searched from the bottom up, so that with several rulers the one nearest the records decides.
  for (int i = static_cast<int>(heading.size()) - 1; i >= 0 && ruler < 0; --i)
    if (ShapeOfLine(heading[static_cast<size_t>(i)]).kind == LineForm::kRuler) ruler = i;
  std::vector<TextRun> runs;
  if (ruler >= 0) {
    runs = ShapeOfLine(heading[static_cast<size_t>(ruler)]).runs;
  } else {
    // With no ruler, count for each character position how many record lines have something there;
    // positions that stay nearly blank separate the columns. Page headings are skipped because
    // their text would fill those gaps.
    std::vector<int> filled;
    int text_lines = 0;
    const std::set<std::string> keys = HeadingKeys(heading);
    for (const std::string& line : lines) {
      if (!IsRecordLine(line, keys)) continue;
      ++text_lines;
      if (filled.size() < line.size()) filled.resize(line.size());
      for (size_t c = 0; c < line.size(); ++c)
        if (line[c] != ' ') ++filled[c];
    }
    // Integer division: 120 lines allow 2 stray characters in a gap, and fewer than 50 lines allow
    // none.
    const int most_blank = text_lines / kGapShare;
    for (size_t c = 0; c < filled.size(); ++c) {
      if (filled[c] <= most_blank) continue;
      const int column = static_cast<int>(c) + 1;
      // A position directly after the last run widens it, otherwise a new run starts: filled
      // positions 3, 4, 5 and 8 give a column at 3 of length 3 and one at 8 of length 1.
      if (!runs.empty() && runs.back().column + runs.back().length == column)
        ++runs.back().length;
      else
        runs.push_back({column, 1});
    }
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
  for (const TextRun& run : runs) {
    ColumnGuess g;
    g.column = run.column;
    g.length = run.length;
    g.from = ruler >= 0 ? "the ruler" : "blank columns";
    // The name reaches from the first title word that overlaps the column to the end of the last
    // one, even beyond the column's own edges. For columns 10-19 a word at 8-12 belongs and one at
    // 20-24 does not. Columns count from 1, so 0 means no word was found.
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

// The order of the tests matters: dates and zip codes can be all digits, so they are tried before
// N, which would otherwise claim them.
char GuessType(const std::vector<std::string>& all, const std::string& name) {
  const std::vector<std::string> values = NonEmpty(all);
  if (values.empty()) return 'U';
  auto any = [&](auto test) { return std::any_of(values.begin(), values.end(), test); };
  // Four in five values must look like dates, and at least one must have a separator; a column of
  // nothing but 120189 and the like may as well be order numbers.
  if (Share(values, LooksLikeDate) >= kMost &&
      any([](const std::string& v) { return HasSeparator(v) && LooksLikeDate(v); }))
    return 'D';
  if (Share(values, LooksLikePhone) >= kMost) return 'H';
  // Five-digit values alone do not make a zip column: the title must contain ZIP, or one value
  // must be ten characters long.
  if (Share(values, LooksLikeZip) >= kMost &&
      (Contains(ToUpperCase(name), "ZIP") ||
       any([](const std::string& v) { return v.size() == 10; })))
    return 'Z';
  // N and M allow no exception, unlike the types above: one value of another kind sends the column
  // on towards U. Comparing with 1.0 is exact, as the share is then a count divided by itself.
  if (Share(values, LooksLikeNumber) == 1.0) return 'N';
  // Half the values must also hold a blank or a comma, so a column of one-word codes such as NEW
  // and USED stays U.
  if (Share(values, LooksLikeCapitalName) == 1.0 && Share(values, [](const std::string& v) {
                                                      return v.find(' ') != std::string::npos ||
                                                             v.find(',') != std::string::npos;
                                                    }) >= 0.5)
    return 'M';
  return 'U';
}

HelpDraft DraftHelp(const DraftSource& source) {
  HelpDraft draft;
  draft.title = TitleOf(source);
  draft.input_ext = source.input_ext;
  draft.brk = source.from_report && source.shape.splittable;
  // A reference into the draft: the order of the pushes below is the order of the comment lines.
  std::vector<std::string>& notes = draft.comments;
  notes.push_back("");
  notes.push_back("Drafted by ferrule --draft-help from " + source.name +
                  ". The reading ends at the rule line above; these lines are notes.");

  std::vector<Listing> listings;
  for (size_t k = 0; k < source.shape.listings.size() && k < kMaxListings; ++k)
    listings.push_back(Analyse(source.shape.listings[k]));
  // An empty listing lets the code below index listings[0] and still write one key. Its shape is
  // null, which the line pattern loop near the end tests for.
  if (listings.empty()) listings.push_back(Listing{});
  const int together = listings.size() > 1 ? FindKeys(listings) : 1;
  // Taken before the resize, so that the notes can still speak of a section that was dropped.
  // After the resize, two or more listings mean that each has a key, which the note on keys
  // further down relies on.
  const size_t total = listings.size();
  if (together < static_cast<int>(listings.size())) listings.resize(static_cast<size_t>(together));

  // Listings and where the split finds them.
  if (source.from_report && !source.shape.splittable) {
    notes.push_back("No page break in the first 15 lines: the split cannot read " + source.name +
                    ", so Break is off and every line of it is a record.");
  } else if (source.from_report) {
    notes.push_back("Listings: " + std::to_string(listings.size()) + " of the report's " +
                    std::to_string(total) + ".");
    for (size_t k = 0; k < listings.size(); ++k) {
      const ListingShape& s = *listings[k].shape;
      std::string where = "  Listing " + std::to_string(k + 1) + ": " + LinesOfListing(s) +
                          ", after the page break on line " + std::to_string(s.opening_break);
      where += s.end_line > 0 ? "; the marker on line " + std::to_string(s.end_line) + " ends it"
                              : "; the report's end ends it";
      if (s.page_breaks > 0)
        where += "; " + std::to_string(s.page_breaks) + " page break(s) inside";
      notes.push_back(where + ".");
    }
    if (total > listings.size())
      notes.push_back("  The section after listing " + std::to_string(listings.size()) +
                      " has no column in step with listing 1: no field is cut from it.");
    if (source.shape.refused_at > 0)
      notes.push_back("A run would end at report line " + std::to_string(source.shape.refused_at) +
                      ": the line after the page break of line " +
                      std::to_string(source.shape.refused_page) +
                      " matches no page heading; give the heading count after the Break value "
                      "(help file line 5).");
    notes.push_back(source.shape.page_heading_lines > 0
                        ? "Page headings: " + std::to_string(source.shape.page_heading_lines) +
                              " lines after each page break inside a listing repeat the "
                              "listing's heading (line 5)."
                        : "Page headings: none repeat inside the listings (line 5 has no count).");
  } else {
    notes.push_back("Read from " + std::to_string(listings.size()) +
                    " numbered line file(s) of an earlier split: Break is off.");
  }
  draft.page_heading_lines = draft.brk ? source.shape.page_heading_lines : 0;

  // Input files and their keys. One listing from a split is read from its
  // numbered line file by a run with one input file; when a section (a
  // summary) follows it, the draft keeps the two numbered line files the
  // split writes, the second used by no field, and keys of no length are
  // never compared.
  size_t files = listings.size();
  if (draft.brk && files == 1 && total >= 2) {
    files = 2;
    notes.push_back(
        "Input files: 2, since the split of a single listing is read from its numbered line "
        "files; the section after it goes to the second, which no field uses, and the keys "
        "are not compared.");
  } else if (draft.brk && files == 1) {
    notes.push_back(
        "Input file: 1, the report's only listing, read from its numbered line file after "
        "the split, which drops the lines above its page break.");
  }
  for (size_t k = 0; k < files; ++k) {
    DraftEntry key;
    key.line = static_cast<int>(k) + 1;
    key.type = 'N';
    // `files` may have been raised to 2 with one listing left, so the index is tested before the
    // listing is read. A lone listing has key -1 and also gets a key that is not compared.
    if (k < listings.size() && listings[k].key >= 0) {
      const Column& c = listings[k].keys[static_cast<size_t>(listings[k].key)];
      key.column = c.guess.column;
      key.length = c.guess.length;
      key.type = c.type;
      key.name = "Key " + std::to_string(k + 1) + ": " +
                 (c.guess.name.empty() ? "key" : c.guess.name) + ", listing " +
                 std::to_string(k + 1);
      key.note = Cols(key.column, key.length) + ", the same on every line of each listing";
    } else {
      key.name = "Key " + std::to_string(k + 1) + ": none";
      key.note = "length 0: not compared";
    }
    draft.keys.push_back(key);
  }
  if (listings.size() > 1) {
    const Column& c = listings[0].keys[static_cast<size_t>(listings[0].key)];
    notes.push_back("Keys: " + (c.guess.name.empty() ? std::string("the column") : c.guess.name) +
                    " (" + Cols(c.guess.column, c.guess.length) +
                    ") holds the same text on the same line of each listing.");
  }

  // Fields, listing by listing, the keys of later listings left out.
  std::vector<Planned> planned;
  bool zip_field = false;
  for (size_t k = 0; k < listings.size(); ++k) {
    const Listing& l = listings[k];
    if (!l.columns.empty())
      notes.push_back("Listing " + std::to_string(k + 1) + " fields: from " +
                      l.columns[0].guess.from +
                      (l.columns[0].guess.from == "the ruler"
                           ? " of dashes under the column titles."
                           : " (those blank on nearly every line), as wide as the widest value "
                             "seen: widen them where the report can print more."));
    for (size_t i = 0; i < l.columns.size(); ++i) {
      // The text of this column is already cut from listing 1. A key that is a leading number has
      // an index past the columns, so nothing is skipped then and the wider column holding it
      // stays a field.
      if (k > 0 && static_cast<int>(i) == l.key) continue;
      const Column& c = l.columns[i];
      Planned p;
      p.entry.name =
          c.guess.name.empty() ? "Field " + Cols(c.guess.column, c.guess.length) : c.guess.name;
      p.entry.line = static_cast<int>(k) + 1;
      p.entry.column = c.guess.column;
      p.entry.length = c.guess.length;
      p.entry.type = c.type;
      p.entry.note =
          Cols(c.guess.column, c.guess.length) + " (" + c.guess.from + "); " + TypeReason(c.type);
      if (c.type == 'Z') zip_field = true;
      planned.push_back(p);
    }
  }

  // Roles, where the titles or the values make them plain.
  std::vector<std::string> roles;
  bool split_name = false, move_zip = false;
  // First come, first served: a role goes to one field and a field has one role. A call that finds
  // either taken changes nothing, so the order of the fields decides.
  auto take = [&](const std::string& role, size_t at, const std::string& why) {
    for (const Planned& p : planned)
      if (p.role == role) return;
    if (!planned[at].role.empty()) return;
    planned[at].role = role;
    roles.push_back("  " + role + ": " + planned[at].entry.name + ", " + why + ".");
  };
  for (size_t at = 0; at < planned.size(); ++at) {
    // A copy: a field inserted after this one may move every entry.
    const DraftEntry e = planned[at].entry;
    // Inserted fields shift the positions in `planned`, so the column is found again by its
    // listing number, counted from 1, and its start column.
    const Column* c = nullptr;
    for (const Listing& l : listings)
      for (const Column& col : l.columns)
        if (&l - &listings[0] + 1 == e.line && col.guess.column == e.column) c = &col;
    if (!c) continue;
    // The first test that fits claims the field even when its role is gone: a second telephone
    // column gets no role rather than falling through to a later test.
    if (TitleIs(e.name, {"DEAL", "RO", "R/O", "REPAIRORDER"}))
      take("Deal#", at, "by its title");
    else if (TitleIs(e.name, {"VIN"}) || Share(NonEmpty(c->values), LooksLikeVin) >= kMost)
      take("Vin#", at, "17-character vehicle numbers");
    else if (e.type == 'H')
      take("HPhone", at, "the first telephone column");
    else if (e.type == 'M' && (Contains(ToUpperCase(e.name), "CUSTOMER NAME") ||
                               (Contains(ToUpperCase(e.name), "NAME") &&
                                Share(NonEmpty(c->values), [](const std::string& v) {
                                  return v.find(',') != std::string::npos;
                                }) >= 0.3))) {
      take("Fname", at, "names printed LAST, FIRST, which FL splits");
      split_name = planned[at].role == "Fname";
    } else if (!zip_field && e.type == 'U' && e.column + e.length <= 255 &&
               Share(NonEmpty(c->values), [](const std::string& v) {
                 // The value must end in a blank and five digits with something before them, as
                 // "AUSTIN TX 78701" does; "78701" alone is too short.
                 return v.size() > kZipLength + 1 && v[v.size() - kZipLength - 1] == ' ' &&
                        AllDigits(std::string_view(v).substr(v.size() - kZipLength));
               }) >= kMost) {
      move_zip = true;
      zip_field = true;
      Planned zip;
      // Starts right after the field it is taken from: one at column 40 of length 30 puts the zip
      // at column 70. That start is what the test against 255 limits.
      zip.entry = {"Zip",      e.line, e.column + e.length,
                   kZipLength, 'Z',    "just past " + e.name + ": ZP moves its zip here"};
      zip.role = "ZPcode";
      planned.insert(planned.begin() + static_cast<std::ptrdiff_t>(at) + 1, zip);
      roles.push_back("  ZPcode: a field after " + e.name +
                      ", whose values end in a zip code, which ZP moves there.");
      // Steps over the zip field just inserted, which already has its role.
      ++at;
    }
  }
  if (split_name) {
    for (size_t at = 0; at < planned.size(); ++at)
      if (planned[at].role == "Fname") {
        Planned last;
        // Line, column and length are 0 because no text of the report is cut for this field.
        last.entry = {"Last name", 0, 0, 0, 'M', "not cut: FL puts the last name here"};
        last.role = "Lname";
        planned.insert(planned.begin() + static_cast<std::ptrdiff_t>(at) + 1, last);
        break;
      }
    roles.push_back("  Lname: a field after it, not cut, which FL fills.");
  }
  // Done after the insertions, so the added fields count towards the limit, and before the
  // numbering.
  if (planned.size() > static_cast<size_t>(kMaxDraftFields)) {
    planned.resize(static_cast<size_t>(kMaxDraftFields));
    notes.push_back("Only the first 60 columns are fields: a help file holds no more.");
  }
  // The position in the final list is the number in a role's name: a deal number in first place
  // becomes "@Deal# 1". Its title moves to the note, as the role takes over the name.
  for (size_t at = 0; at < planned.size(); ++at) {
    DraftEntry e = planned[at].entry;
    if (!planned[at].role.empty()) {
      e.note = e.name + "; " + e.note;
      e.name = "@" + planned[at].role + " " + std::to_string(at + 1);
    } else if (!e.name.empty() && e.name[0] == '@') {
      e.name = " " + e.name;  // a title beginning with @ is not a role
    }
    draft.fields.push_back(e);
  }
  if (split_name) draft.rule_line += "FL/";
  if (move_zip) draft.rule_line += "ZP/";

  notes.push_back(
      "Types from the values: D dates, H telephone numbers, Z zip codes, N numbers, "
      "M names in capitals, U the rest.");
  if (!roles.empty()) {
    notes.push_back("Roles:");
    notes.insert(notes.end(), roles.begin(), roles.end());
  }
  notes.push_back(draft.rule_line.empty()
                      ? "Rules: none (no role found needs one)."
                      : "Rules: " + draft.rule_line + " only, for the roles above.");
  if (split_name && draft.input_ext != ".TXT" && draft.input_ext != ".STD" &&
      draft.input_ext != ".FRL" && draft.input_ext != ".PDF")
    notes.push_back("The record rules run only for .TXT, .STD, .FRL and .PDF input: with " +
                    draft.input_ext + " the rules above do nothing.");
  notes.push_back(
      "Output DIF, the database off. Look at it with: ferrule --check-help "
      "HELPFILE BASE");
  // Collected first, so that the section heading is written only when at least one listing gives a
  // pattern. The lines carry the listing's own number, even if an earlier listing gave none.
  std::vector<std::string> patterns;
  for (size_t k = 0; k < listings.size(); ++k) {
    RecordPattern p;
    if (listings[k].shape && ProposeRecordPattern(*listings[k].shape, &p))
      for (std::string& line : RecordPatternLines(p, static_cast<int>(k) + 1))
        patterns.push_back(std::move(line));
  }
  if (!patterns.empty()) {
    notes.push_back("");
    notes.push_back("[Line patterns]");
    notes.insert(notes.end(), patterns.begin(), patterns.end());
  }
  draft.heading_comment = "==== drafted from " + source.name + ": " +
                          std::to_string(draft.keys.size()) +
                          " key(s), then fields: name/line/column/length/type ====";
  return draft;
}

}  // namespace ferrule
