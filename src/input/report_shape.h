#ifndef FERRULE_INPUT_REPORT_SHAPE_H_
#define FERRULE_INPUT_REPORT_SHAPE_H_

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/output_choices.h"
#include "core/report_reader.h"
#include "platform/platform.h"

namespace ferrule {

// What a printed report looks like to the split, found by reading it rather
// than by a help file: for drafting a help file and for pointing at lines
// that a run would take for records but that look like page headings.

// The kinds of line a report holds. Record-line patterns can grow from here:
// ShapeOfLine is the one place that tells a line's kind.
enum class LineForm {
  kBlank,      // nothing but blanks
  kPageBreak,  // holds a form feed
  kMarker,     // holds "START REPORT", the split's section marker
  kRuler,      // dashes (or equals signs) and blanks only, at least three
  kText,       // anything else
};

// A run of non-blank characters: its first column (from 1) and length.
struct TextRun {
  int column = 0;
  int length = 0;
};

struct LineShape {
  LineForm kind = LineForm::kBlank;
  std::vector<TextRun> runs;  // the non-blank runs, form feeds counted as blanks
};

LineShape ShapeOfLine(std::string_view line);

// One listing as the split copies it into its numbered line file.
struct ListingShape {
  int opening_break = 0;  // report line (from 1) of the page break that opens it
  int end_line = 0;       // report line of the marker that ends it, 0 at the report's end
  // The lines before the opening page break that the split drops (for
  // listing 1 those from the report's start, for later ones those after the
  // marker), the marker excluded.
  std::vector<std::string> opening;
  // Its lines as the split copies them: form feeds taken out, the headings
  // of later pages dropped (page_heading_lines of ReportShape), and the
  // report line each comes from.
  std::vector<std::string> lines;
  std::vector<int> line_numbers;
  int page_breaks = 0;  // page breaks inside it
};

struct ReportShape {
  // A page break stands within the first 15 lines: the split can read it.
  bool splittable = false;
  std::vector<ListingShape> listings;
  // The heading lines after each page break inside a listing that repeat
  // the listing's opening heading, as the split takes the count from the
  // first such page; 0 when no page break inside a listing is followed by
  // one.
  int page_heading_lines = 0;
  int report_lines = 0;
  // A page inside a listing that matches nothing known ends the split:
  // the line after its page break, and the page break's line; 0 when none.
  int refused_at = 0;
  int refused_page = 0;
};

// Reads the report's lines (as a TextReader gives them) with the split's
// own reader (core/report_reader.h), with no help file, for at most
// `max_listings` listings (the split stops at the marker after the last
// numbered line file). A report the split cannot read gives splittable
// false and one listing of every line.
ReportShape ReadReportShape(const std::vector<std::string>& lines, int max_listings = 3);
// The same as a run with a help file reads it (ReadingOf, core/report_reader.h).
ReportShape ReadReportShape(const std::vector<std::string>& lines, const ReportReading& reading);

// HeadingKey (page_heading.h) of every non-empty line that the split drops
// before a listing: what a page heading in the middle of a listing looks
// like.
std::set<std::string> OpeningHeadingKeys(const ReportShape& shape);

// True when `line`, taken for a record, looks like a page heading: it holds
// a form feed or a section marker, is a ruler of dashes, shows a page number
// ("PAGE" and a number), or is one of `heading_keys` (OpeningHeadingKeys).
bool LooksLikePageHeading(std::string_view line, const std::set<std::string>& heading_keys);

// Every line of the text file `name` as a run reads it (TextReader);
// false when it cannot be opened.
bool ReadTextLines(Platform& host, std::string_view name, std::vector<std::string>* lines);
// The report `name` as a run's split reads it: in `charset`
// (--input-charset), a PDF's text in UTF-8; letters code page 437 lacks
// each one byte, so that the columns are the report's.
bool ReadReportLines(Platform& host, std::string_view name, OutputCharset charset,
                     std::vector<std::string>* lines);
// A numbered line file as a run reads it: in UTF-8 when the split marked it
// so, else in code page 437.
bool ReadLineFileLines(Platform& host, std::string_view name, std::vector<std::string>* lines);

}  // namespace ferrule

#endif  // FERRULE_INPUT_REPORT_SHAPE_H_
