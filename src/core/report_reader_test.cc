/*
 * Runs small in-memory reports through a ReportReader and compares the outcome with what is
 * expected. Read builds a new source and reader, drains the reader and keeps the verdict letters,
 * the record texts and the end line. The first test feeds it a table of reports; the second reads
 * one report with and without a key.
 */
#include "core/report_reader.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// The verdicts of a report's lines, one letter each (S section, P page
// break, H heading, R record, N not a record, ! notice, E end), and the
// records by listing.
struct Reading {
  std::string kinds;
  // Four empty lists: an int does not convert implicitly to a vector, so the braces pick the size
  // constructor. The listing number is the index and must stay below 4.
  std::vector<std::vector<std::string>> listings{4};
  ReportLine end;
};

Reading Read(const std::vector<std::string>& lines, ReportReading how = {}) {
  LinesReportSource source(lines);
  ReportReader reader(source, how);
  Reading r;
  ReportLine line;
  while (reader.Next(&line)) {
    // The letters follow the numeric order of ReportItem, so a change to that enum must be matched
    // here.
    r.kinds += "SPHRN!E"[static_cast<int>(line.item)];
    if (line.item == ReportItem::kRecord || line.item == ReportItem::kNotRecord)
      r.listings[static_cast<size_t>(line.listing)].push_back(line.text);
    if (line.item == ReportItem::kEnd) r.end = line;
  }
  return r;
}

using Lines = std::vector<std::string>;

TEST(ReportReaderTest, ListingsPagesAndEnds) {
  struct Case {
    const char* name;
    Lines report;
    // With 2, "\fH1" and "H2" give P and H, as the heading line that shares the form feed's line
    // gets no verdict of its own. With 0, the heading repeated from above the first break gives
    // one notice, then H for each of its lines.
    int heading_lines;
    std::string kinds;
    // Texts as the reader hands them out: one leading form feed is dropped, so "\f\f0001 A" gives
    // "\f0001 A", and the one inside "1a\f1b" becomes "\r\n ".
    Lines one, two;
    ReportEnd end;
  } kCases[] = {
      {"two listings",
       {"TITLE", "\f", "1a", "1b", "START REPORT", "x", "\f", "2a"},
       0,
       "SPRRSSPRE",
       {"1a", "1b"},
       {"2a"},
       ReportEnd::kReport},
      {"marker first in listing 2 is a record",
       {"\f", "1a", "START REPORT", "\f", "START REPORT 2", "START REPORT"},
       0,
       "PRSPRSE",
       {"1a"},
       {"START REPORT 2"},
       ReportEnd::kMarker},
      {"no page break in 15 lines",
       Lines(15, "x"),
       0,
       "SSSSSSSSSSSSSSE",
       {},
       {},
       ReportEnd::kNoFirstBreak},
      {"page break on line 15",
       [] {
         Lines l(14, "x");
         l.push_back("\f");
         l.push_back("1a");
         return l;
       }(),
       0,
       "SSSSSSSSSSSSSSPRE",
       {"1a"},
       {},
       ReportEnd::kReport},
      {"report ends after a marker",
       {"\f", "1a", "START REPORT", "x"},
       0,
       "PRSSE",
       {"1a"},
       {},
       ReportEnd::kBetween},
      {"heading said",
       {"H1", "H2", "\f", "1a", "\fH1", "H2", "1b"},
       2,
       "SSPRPHRE",
       {"1a", "1b"},
       {},
       ReportEnd::kReport},
      {"heading taken",
       {"H1", "H2", "\f", "1a", "\f", "H1", "H2", "1b", "\f", "H1", "H2", "1c"},
       0,
       "SSPRP!HHRPHHRE",
       {"1a", "1b", "1c"},
       {},
       ReportEnd::kReport},
      {"form feed with data on its line",
       {"H1", "\f", "1a", "\f0002 B", "1c"},
       0,
       "SPRRRE",
       {"1a", "0002 B", "1c"},
       {},
       ReportEnd::kReport},
      {"doubled form feed with data",
       {"H1", "\f", "\f\f0001 A", "0002 B"},
       0,
       "SPRRE",
       {"\f0001 A", "0002 B"},
       {},
       ReportEnd::kReport},
      {"form feed at the top of the first page",
       {"H1", "\f", "\f", "0001 A"},
       0,
       "SPRRE",
       {"", "0001 A"},
       {},
       ReportEnd::kReport},
      {"page of nothing known",
       {"H1", "\f", "1a", "\f", "OTHER"},
       0,
       "SPRPE",
       {"1a"},
       {},
       ReportEnd::kUnknownHeading},
      {"mid-line form feed", {"\f", "1a\f1b"}, 0, "PRE", {"1a\r\n 1b"}, {}, ReportEnd::kReport},
  };
  for (const Case& c : kCases) {
    ReportReading how;
    how.listings = 2;
    how.heading_lines = c.heading_lines;
    const Reading r = Read(c.report, how);
    EXPECT_EQ(c.kinds, r.kinds) << c.name;
    EXPECT_EQ(c.one, r.listings[1]) << c.name;
    EXPECT_EQ(c.two, r.listings[2]) << c.name;
    EXPECT_EQ(c.end, r.end.end) << c.name;
  }
}

// A lone form feed whose next line has a key shaped like the records' is
// a record line; without a key the page is refused, naming its line.
TEST(ReportReaderTest, APageBreakBeforeARecordKeyIsARecordLine) {
  const Lines report = {"ORDER    NAME", "\f", "0001234  A", "\f", "0001235  B"};
  ReportReading keyed;
  keyed.keys[1] = {1, 7};
  EXPECT_EQ((Lines{"0001234  A", "", "0001235  B"}), Read(report, keyed).listings[1]);
  const Reading unkeyed = Read(report);
  EXPECT_EQ(ReportEnd::kUnknownHeading, unkeyed.end.end);
  EXPECT_EQ(5, unkeyed.end.number);
  EXPECT_EQ(4, unkeyed.end.page_line);
}

}  // namespace
}  // namespace ferrule
