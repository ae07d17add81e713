/*
 * Works out the layout of a printed report by running its lines through ReportReader and folding
 * the items it gives into one ListingShape per listing. ShapeOfLine sorts single lines by their
 * characters alone; LooksLikePageHeading builds on it and on the keys OpeningHeadingKeys takes
 * from a finished ReportShape. The functions that fetch lines from a host file share ReadLines and
 * differ in how bytes become characters. No state is kept between calls.
 */
#include "input/report_shape.h"

#include <algorithm>

#include "core/page_heading.h"
#include "core/report_reader.h"
#include "core/text_ops.h"
#include "input/record_reader.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr char kFormFeed = '\f';

}  // namespace

LineShape ShapeOfLine(std::string_view line) {
  LineShape shape;
  int dashes = 0;
  bool other = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == kFormFeed || c == '\t') continue;
    if (c == '-' || c == '=')
      ++dashes;
    else
      other = true;
    // A run grows while the next character stands just past its end. In "AB C", A opens {1,1}, B
    // at column 2 makes it {1,2}, and C at column 4, not 3, opens {4,1}. A tab counts as one
    // column.
    const int column = static_cast<int>(i) + 1;
    if (!shape.runs.empty() && shape.runs.back().column + shape.runs.back().length == column)
      ++shape.runs.back().length;
    else
      shape.runs.push_back({column, 1});
  }
  // The order matters: a line of nothing but a form feed has no runs and would pass for blank if
  // that were tested first. Dashes are counted across runs, so "- - -" is a ruler while "--" is
  // text.
  if (IsPageBreak(line))
    shape.kind = LineForm::kPageBreak;
  else if (IsSectionMarker(line))
    shape.kind = LineForm::kMarker;
  else if (shape.runs.empty())
    shape.kind = LineForm::kBlank;
  else if (!other && dashes >= 3)
    shape.kind = LineForm::kRuler;
  else
    shape.kind = LineForm::kText;
  return shape;
}

ReportShape ReadReportShape(const std::vector<std::string>& lines, int max_listings) {
  ReportReading reading;
  reading.listings = max_listings;
  return ReadReportShape(lines, reading);
}

ReportShape ReadReportShape(const std::vector<std::string>& lines, const ReportReading& reading) {
  ReportShape report;
  report.report_lines = static_cast<int>(lines.size());
  LinesReportSource source(lines);
  ReportReader reader(source, reading);
  std::vector<std::string> opening;
  ReportLine line;
  // Items come in report order and each case works on the newest listing, so the record cases rely
  // on an opening page break having come first: back() needs a non-empty vector.
  while (reader.Next(&line)) {
    switch (line.item) {
      case ReportItem::kSection:
        // Listings count from 1, so the newest one's number equals the vector's size; other lines
        // here wait in `opening` for the next listing.
        if (!report.listings.empty() && line.listing == static_cast<int>(report.listings.size()))
          report.listings.back().end_line = line.number;  // the marker that ends it
        else if (!IsSectionMarker(line.text))
          opening.push_back(line.text);
        break;
      case ReportItem::kPageBreak:
        if (line.opens_listing) {
          ListingShape listing;
          listing.opening_break = line.number;
          listing.opening = std::move(opening);
          // A moved-from vector has no promised content, so it is emptied before the next
          // listing's lines gather in it.
          opening.clear();
          report.listings.push_back(std::move(listing));
        } else {
          ++report.listings.back().page_breaks;
        }
        break;
      case ReportItem::kRecord:
      case ReportItem::kNotRecord:
        // A form feed at the top of a listing's first page opens no page.
        if ((line.began_page && !report.listings.back().lines.empty()) || line.split_in_two)
          ++report.listings.back().page_breaks;
        // Appended only after the test above, which takes an empty list for the first page. Both
        // vectors grow together, so one index serves both.
        report.listings.back().lines.push_back(line.text);
        report.listings.back().line_numbers.push_back(line.number);
        break;
      case ReportItem::kEnd:
        if (line.end == ReportEnd::kUnknownHeading) {
          report.refused_at = line.number;
          report.refused_page = line.page_line;
        }
        // An unknown heading still leaves the report splittable, with the listings read up to the
        // refusal.
        report.splittable = line.end != ReportEnd::kNoFirstBreak;
        break;
      default: break;
    }
  }
  report.page_heading_lines = reader.heading_lines();
  if (!report.splittable) {
    ListingShape all;
    all.lines = lines;
    for (size_t i = 0; i < lines.size(); ++i) all.line_numbers.push_back(static_cast<int>(i) + 1);
    report.listings.assign(1, std::move(all));
  }
  return report;
}

// Empty keys are left out, so a line whose own key is empty matches none of them.
std::set<std::string> OpeningHeadingKeys(const ReportShape& shape) {
  std::set<std::string> keys;
  for (const ListingShape& listing : shape.listings)
    for (const std::string& line : listing.opening)
      if (std::string key = HeadingKey(line); !key.empty()) keys.insert(key);
  return keys;
}

bool LooksLikePageHeading(std::string_view line, const std::set<std::string>& heading_keys) {
  const LineShape shape = ShapeOfLine(line);
  if (shape.kind == LineForm::kPageBreak || shape.kind == LineForm::kMarker ||
      shape.kind == LineForm::kRuler)
    return true;
  if (shape.kind == LineForm::kBlank) return false;
  const std::string upper = ToUpperCase(line);
  // Each "PAGE" is tried, since an earlier one may belong to a word: in "HOMEPAGE LIST PAGE: 7"
  // the first is followed by L, the second by a number.
  for (size_t at = upper.find("PAGE"); at != std::string::npos; at = upper.find("PAGE", at + 1)) {
    size_t k = at + 4;
    while (k < upper.size() && (upper[k] == ' ' || upper[k] == ':' || upper[k] == '.')) ++k;
    // At least one separator is required, so "PAGE 7" counts but "PAGE7" and "PAGES 3" do not.
    if (k > at + 4 && k < upper.size() && upper[k] >= '0' && upper[k] <= '9') return true;
  }
  return heading_keys.count(HeadingKey(line)) > 0;
}

namespace {

enum class Reading { kAsIs, kReport, kLineFile };

// Returns false only when the file cannot be opened, and `lines` then keeps its old content.
// `charset` matters for kReport alone.
bool ReadLines(Platform& host, std::string_view name, Reading how, OutputCharset charset,
               std::vector<std::string>* lines) {
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(name, OpenMode::kRead, &file).ok()) return false;
  std::unique_ptr<TextReader> reader = TextReaderOf(std::move(file), name);
  // As the split reads the report (a PDF's text always in UTF-8), and as a
  // run reads a numbered line file (in UTF-8 when the split marked it so).
  if (how == Reading::kReport)
    ReadInInputCharset(reader->from_pdf() ? OutputCharset::kUtf8 : charset, *reader);
  else if (how == Reading::kLineFile && reader->TakeUtf8Mark())
    ReadInInputCharset(OutputCharset::kUtf8, *reader);
  lines->clear();
  std::string line;
  // A letter code page 437 lacks is one byte, its stand-in, as in a run's
  // record: not a '?' for each, which no name test takes for a letter.
  ExtraLetters letters;
  while (!reader->AtEnd()) {
    letters.clear();
    reader->ReadLine(&line, how == Reading::kAsIs ? nullptr : &letters);
    lines->push_back(line);
  }
  reader->Close();
  return true;
}

}  // namespace

bool ReadTextLines(Platform& host, std::string_view name, std::vector<std::string>* lines) {
  return ReadLines(host, name, Reading::kAsIs, OutputCharset::kCp437, lines);
}

bool ReadReportLines(Platform& host, std::string_view name, OutputCharset charset,
                     std::vector<std::string>* lines) {
  return ReadLines(host, name, Reading::kReport, charset, lines);
}

bool ReadLineFileLines(Platform& host, std::string_view name, std::vector<std::string>* lines) {
  return ReadLines(host, name, Reading::kLineFile, OutputCharset::kCp437, lines);
}

}  // namespace ferrule
