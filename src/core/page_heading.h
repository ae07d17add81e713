#ifndef FERRULE_CORE_PAGE_HEADING_H_
#define FERRULE_CORE_PAGE_HEADING_H_

#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

// The heading lines that repeat at the top of every page of a listing, as
// the split recognises them (help file line 5: the number after the Break
// value says how many lines follow each page break inside a listing).
//
// The reference heading of a listing is the last `lines` lines before the
// page break that opens it: the heading of the listing's first page, which
// the split drops anyway. When fewer lines stand there, the heading of the
// listing's first later page becomes the reference, taken as said.
//
// Lines are compared by HeadingKey, so that page numbers and dates, which
// change from page to page, do not count.
class PageHeading {
 public:
  explicit PageHeading(int lines) : lines_(lines), said_(lines > 0) {}

  int lines() const { return lines_; }
  // True when the help file gave the count (not taken from a page).
  bool said() const { return said_; }

  // A new listing begins: its reference is gathered afresh.
  void StartListing();
  // A line read before the page break that opens the listing.
  void NoteOpeningLine(std::string_view line);
  // The opening page break has been read: the reference is complete, or is
  // left to the first later page.
  void CloseOpening();

  // True when the reference is known.
  bool known() const { return static_cast<int>(reference_.size()) == lines_; }
  // Whether `line` is heading line `i` (from 0) of a page. While the
  // reference is not known, every line is, and becomes part of it.
  bool IsLine(int i, std::string_view line);
  // Whether `line` is any line of the reference: a heading line beyond the
  // count said.
  bool IsAnyLine(std::string_view line) const;

  // With no count said, the lines before the opening page break are kept
  // (at most kMaxOpeningLines), so that a page break inside the listing can
  // show how many of them its heading repeats.
  static constexpr int kMaxOpeningLines = 15;
  // The largest n such that `page`, the lines after a page break, begin
  // with the last n lines before the opening page break; 0 when none.
  int RepeatedOpeningLines(const std::vector<std::string>& page) const;
  // True when lines stood before the listing's opening page break.
  bool HasOpeningLines() const { return !unsaid_.empty(); }
  // Takes the count as `n`, the last n opening lines as the reference.
  void TakeCount(int n);

 private:
  int lines_;
  std::vector<std::string> reference_;  // HeadingKey of each line
  std::vector<std::string> opening_;    // the last lines before the opening break
  std::vector<std::string> unsaid_;     // with no count: the opening lines, kept
  bool said_;                           // the help file gave the count
};

// A line as headings compare: form feeds dropped, every run of digits
// written as one '#' and every run of blanks as one blank (a right-aligned
// page number takes more digits and fewer blanks), trailing blanks removed.
std::string HeadingKey(std::string_view line);

}  // namespace ferrule

#endif  // FERRULE_CORE_PAGE_HEADING_H_
