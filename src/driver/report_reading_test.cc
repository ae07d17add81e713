// The split of a run, the draft, the check's preview and its warnings read
// a report through the one report reader: fed the same reports, they find
// the same listings, headings, first records and refusals.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/report_reader.h"
#include "core/text_ops.h"
#include "driver/authoring/draft_help.h"
#include "driver/authoring/draft_mode.h"
#include "driver/authoring/record_preview.h"
#include "helpfile/help_check.h"
#include "helpfile/help_file.h"
#include "helpfile/help_reading.h"
#include "helpfile/help_text.h"
#include "input/report_shape.h"
#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// What the reader makes of a report.
struct Reading {
  // Indexed by listing number, which starts at 1, so four slots leave room for three listings.
  std::array<Lines, 4> listings;
  ReportLine end;
  int heading_lines = 0;
};

// Drains the reader to its last item, then takes the heading count it arrived at. The end item is
// kept whole, because the test judges a refusal by its kind, its number and the listings found.
Reading ReadReport(const Lines& lines, const ReportReading& how) {
  LinesReportSource source(lines);
  ReportReader reader(source, how);
  Reading r;
  ReportLine line;
  while (reader.Next(&line)) {
    // Both kinds are kept in the order read, because the test compares each listing byte for byte
    // with the file the run writes for it.
    if (line.item == ReportItem::kRecord || line.item == ReportItem::kNotRecord)
      r.listings[static_cast<size_t>(line.listing)].push_back(line.text);
    if (line.item == ReportItem::kEnd) r.end = line;
  }
  r.heading_lines = reader.heading_lines();
  return r;
}

// Makes texts comparable however they are wrapped: a run of spaces and line ends becomes one space
// and leading ones go. One blank may stay at the end, so a line end, "a", two spaces, "b" and a
// line end give "a b ".
std::string Spaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out.push_back(blank ? ' ' : c);
  }
  return out;
}

// The last line gets its CR LF too, so the count of line ends equals the count of lines, and no
// lines give no bytes.
std::string Joined(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// One report: its bytes, the help file a run reads it with (empty: the
// draft's own), and what the help file tells the reading.
struct Report {
  // Also the key by which the test looks up whether a refusal is expected, so a renamed case must
  // be renamed in kRefused too.
  std::string name;
  std::string base;  // the file is base + ".TXT"
  std::string bytes;
  std::string help;  // empty: drafted
  ReportReading how;
  bool said = false;  // the help file gives a heading count or keys
};

// The first lines of every page of listing k of a generated report.
Lines Heading(int k, int page) {
  // The page number is right-aligned in three columns, so it may have at most three digits: the
  // padding is an unsigned difference that would wrap beyond 999.
  std::string number = std::to_string(page);
  return {"ACME LISTING " + std::to_string(k) + "          PAGE " +
              std::string(3 - number.size(), ' ') + number,
          "NO    NAME"};
}

// Record 1 of listing 1 is "0001  NAME B OF LISTING 1". The number fills columns 1 to 4, where a
// key of length 4 finds it, and i must not pass 9999.
std::string Rec(int k, int i) {
  std::string n = std::to_string(i);
  return std::string(4 - n.size(), '0') + n + "  NAME " + std::string(1, 'A' + i % 26) +
         " OF LISTING " + std::to_string(k);
}

// A listing of `records` records, a page of `per_page` records each, its
// later pages opened by `page_break` before their heading; and the marker
// page before it for listings after the first.
Lines Listing(int k, int records, int per_page = 0, const std::string& page_break = "\f") {
  // Listing(1, 3) gives two heading lines at positions 0 and 1, a form feed at 2 and the records
  // at 3 to 5. Reports edits its copies by these positions, so a change of layout here moves all
  // of those edits.
  Lines lines;
  if (k > 1) lines.push_back("****** START REPORT " + std::to_string(k) + " ******");
  for (const std::string& h : Heading(k, 1)) lines.push_back(h);
  lines.push_back("\f");
  int page = 1;
  for (int i = 1; i <= records; ++i) {
    // With seven records and three a page, the break comes before records 4 and 7, which makes
    // three pages. No break follows the last record.
    if (per_page > 0 && i > 1 && (i - 1) % per_page == 0) {
      Lines h = Heading(k, ++page);
      // A plain form feed gets a line to itself before the heading. Any other page_break is joined
      // to the title line, so that the form feed shares its line with text.
      if (page_break == "\f") {
        lines.push_back("\f");
      } else {
        h[0] = page_break + h[0];
      }
      lines.insert(lines.end(), h.begin(), h.end());
    }
    lines.push_back(Rec(k, i));
  }
  return lines;
}

Lines Cat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Each listing gets one key and one field, both from column 1. The field's 20 columns are the
// width the test cuts the first record to when it looks for it in the preview.
std::string HelpFor(int listings, const std::string& heading, int key_length) {
  testing::HelpContents help;
  // The count is appended as it stands, so a heading argument brings its own leading space: " 2"
  // makes "TRUE 2".
  help.brk = "TRUE" + heading;
  help.input_ext = ".TXT";
  help.keys.clear();
  for (int k = 1; k <= listings; ++k) {
    help.keys.push_back({"Key " + std::to_string(k), k, 1, key_length, 'T'});
    help.fields.push_back({"Line " + std::to_string(k), k, 1, 20, 'T'});
  }
  return testing::HelpFileText(help);
}

// Builds a case whose help file and reading options come from the same arguments. The end text
// follows the last CR LF directly, so an end mark there stands on a line without a line end.
Report Generated(const std::string& name, int listings, const Lines& lines,
                 const std::string& heading = "", int key_length = 0, const std::string& end = "") {
  Report r;
  r.name = name;
  r.base = "REPORT";
  r.bytes = Joined(lines) + end;
  r.help = HelpFor(listings, heading, key_length);
  r.how.listings = listings;
  // An empty heading must not reach stoi, which throws on it; the leading space of " 2" is skipped
  // and gives 2.
  r.how.heading_lines = heading.empty() ? 0 : std::stoi(heading);
  for (int k = 1; k <= listings; ++k) r.how.keys[static_cast<size_t>(k)] = {1, key_length};
  r.said = !heading.empty() || key_length > 0;
  return r;
}

std::vector<Report> Reports() {
  std::vector<Report> all;
  all.push_back(Generated("one listing", 1, Listing(1, 3)));
  all.push_back(Generated("two listings", 2, Cat({Listing(1, 3), Listing(2, 3)})));
  all.push_back(Generated("three listings", 3, Cat({Listing(1, 3), Listing(2, 3), Listing(3, 3)})));
  // The same pages are read twice, once with the heading count given and once with the reader left
  // to find it.
  const Lines paged = Cat({Listing(1, 7, 3), Listing(2, 7, 3)});
  all.push_back(Generated("headings with a count", 2, paged, " 2"));
  all.push_back(Generated("headings without a count", 2, paged));
  all.push_back(Generated("form feed at the heading line's start", 2,
                          Cat({Listing(1, 7, 3, "\f"), Listing(2, 7, 3, "\f")})));
  all.push_back(
      Generated("form feed at the heading line's start, not alone", 1, Listing(1, 7, 3, "\fXX ")));
  Lines doubled = Listing(1, 3);
  // Position 5 is record 3, so the added line stands between records 2 and 3.
  doubled.insert(doubled.begin() + 5, "\f\f0009  NAME DOUBLED");
  all.push_back(Generated("doubled form feed with data", 1, doubled));
  Lines inside = Listing(1, 3);
  // Takes the place of record 2; the text on either side of the form feed counts as a record of
  // its own.
  inside[4] = "0001  NA\fME A";
  all.push_back(Generated("form feed inside a line", 1, inside));
  Lines top = Listing(1, 3);
  // Puts a second lone form feed straight after the one that closes the first heading.
  top.insert(top.begin() + 3, "\f");
  all.push_back(Generated("form feed at the top of the first page", 1, top));
  Lines top_data = Listing(1, 3);
  // Record 1 is rewritten with two form feeds before it and record 2 is then erased, so records 1
  // and 3 remain.
  top_data[3] = "\f\f0001  NAME A OF LISTING 1";
  top_data.erase(top_data.begin() + 4);
  all.push_back(Generated("a listing that starts with two form feeds and data", 1, top_data));
  Lines alone = Listing(1, 4);
  // The form feed falls between records 2 and 3 with no heading after it. The same lines make two
  // cases: with a four-column key the report is read through, without a key it is refused.
  alone.insert(alone.begin() + 5, "\f");
  all.push_back(Generated("form feed alone before a record, keyed", 1, alone, "", 4));
  all.push_back(Generated("form feed alone before a record, no key", 1, alone));
  Lines unknown = Listing(1, 4);
  unknown.insert(unknown.begin() + 5, {"\f", "SOMETHING ELSE ENTIRELY"});
  all.push_back(Generated("a page of nothing known", 1, unknown));
  // The help file asks for two listings and the report holds one.
  all.push_back(Generated("marker missing", 2, Listing(1, 3)));
  Lines late = Cat({Lines(15, "TITLE LINE"), Listing(1, 3)});
  all.push_back(Generated("first page break after line 15", 1, late));
  Lines fifteen = Listing(1, 3);
  fifteen.insert(fifteen.begin(), 12, "TITLE LINE");
  all.push_back(Generated("first page break on line 15", 1, fifteen));
  all.push_back(
      Generated("Ctrl+Z at the end", 2, Cat({Listing(1, 3), Listing(2, 3)}), "", 0, "\x1a"));

  // The bundled reports, with their own help files or the draft's.
  const std::string src = testing::SourceDir();
  struct Bundled {
    const char* name;
    const char* report;
    const char* help;
  } kBundled[] = {
      {"bundled example", "examples/DEALER.TXT", "examples/ORRIS.INI"},
      {"paged example", "examples/paged/DEALER.TXT", "examples/paged/ORRIS.INI"},
      {"grouped example", "examples/grouped/SALES.TXT", "examples/grouped/ORRIS.INI"},
      {"service example", "examples/service/SERVICE.TXT", "examples/service/SERVICE.INI"},
      {"draft parts", "tests/draft/PARTS.TXT", ""},
      {"draft service", "tests/draft/SERVICE.TXT", ""},
  };
  for (const Bundled& b : kBundled) {
    Report r;
    r.name = b.name;
    // The stem, such as DEALER, serves as the run's base name, and the report is written back
    // under it with .TXT.
    r.base = fs::path(b.report).stem().string();
    r.bytes = testing::ReadFile(src + "/" + b.report);
    if (*b.help) r.help = testing::ReadFile(src + "/" + b.help);
    r.said = true;  // their help files give counts and keys of their own
    all.push_back(r);
  }
  // The grouped example with lines above its first page break.
  Report grouped;
  grouped.name = "grouped example with 12 lines above it";
  grouped.base = "SALES";
  // These lines push the sample's first page break further down, and the test expects a refusal
  // for it.
  for (int i = 1; i <= 12; ++i) grouped.bytes += "EXTRA LINE " + std::to_string(i) + "\r\n";
  grouped.bytes += testing::ReadFile(src + "/examples/grouped/SALES.TXT");
  grouped.help = testing::ReadFile(src + "/examples/grouped/ORRIS.INI");
  grouped.said = true;
  all.push_back(grouped);
  return all;
}

// Each report gets its own directory and goes through the draft, the check, the reader and the
// preview, and last through the real program. What the reader found is the yardstick for the
// others.
TEST(ReportReadingTest, SplitDraftPreviewAndCheckAgree) {
  for (Report& r : Reports()) {
    SCOPED_TRACE(r.name);
    testing::TempDir dir;
    const std::string report = r.base + ".TXT";
    testing::WriteFile(dir.File(report), r.bytes);
    ScriptedHost host(dir.path());

    DraftSource source;
    std::string error;
    // Read even for a report with its own help file, since the draft's view of the shape is
    // compared further down.
    ASSERT_TRUE(ReadDraftSource(host, report, &source, &error)) << error;
    if (r.help.empty()) r.help = HelpFileText(DraftHelp(source));
    testing::WriteFile(dir.File("H.INI"), r.help);

    // The reader, as the run's help file tells it.
    HelpCheck check = CheckHelpFile(host, "H.INI", r.base, {});
    // Holds for the refused reports too: their help files are sound, and the trouble with the
    // report shows in the check's text instead.
    ASSERT_TRUE(check.refusal.empty()) << check.refusal;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(host, report, &lines));
    // The help file's settings as a run reads them.
    HelpSettings settings;
    ConsoleError console_error;
    int help_line = 0;
    ShowNothing unseen;
    HelpReading reading{settings, console_error, unseen, "H.INI", help_line};
    // Fills settings through the reading, so it must come before ReadingOf derives the heading
    // count, keys and listings from them.
    ReadHelpSettings(host, reading, nullptr);
    r.how = ReadingOf(settings, settings.opts.input_file_count);
    const Reading read = ReadReport(lines, r.how);
    // A report is refused for want of a first page break, for a page heading that is not known, or
    // for fewer listings than the help file asks for.
    const bool refused = read.end.end == ReportEnd::kNoFirstBreak ||
                         read.end.end == ReportEnd::kUnknownHeading ||
                         read.end.found < r.how.listings;
    static const std::set<std::string> kRefused = {
        "form feed alone before a record, no key", "a page of nothing known", "marker missing",
        "first page break after line 15", "grouped example with 12 lines above it"};
    // Works both ways: a listed case must be refused, and a case that is not listed must be read
    // through.
    EXPECT_EQ(kRefused.count(r.name) > 0, refused);

    // Has to come before the run, while the report still exists. At most five records are asked
    // for, which the count below allows for.
    RecordPreview preview = PreviewRecords(host, "H.INI", r.base, 5);

    // The run itself, which splits and deletes the report.
    const testing::BinaryResult run =
        testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YYYYYYYY", r.base, "H.INI"});

    if (refused) {
      EXPECT_NE(0, run.exit_code) << run.err;
      EXPECT_TRUE(preview.ended);
      EXPECT_EQ(0, preview.shown);
      // The two texts may be wrapped differently, so both are squeezed first. The blank left by
      // the run's final line end is dropped, or the message could fail to match in the middle of
      // the preview.
      std::string said = Spaced(run.err);
      if (!said.empty() && said.back() == ' ') said.pop_back();
      EXPECT_NE(std::string::npos, Spaced(preview.text).find(said)) << preview.text << run.err;
      // Too few listings is left out here; the check must warn only of the other two ends.
      if (read.end.end == ReportEnd::kNoFirstBreak || read.end.end == ReportEnd::kUnknownHeading) {
        EXPECT_NE(std::string::npos, check.report.find("so a run ends")) << check.report;
      }
      if (read.end.end == ReportEnd::kNoFirstBreak) {
        EXPECT_FALSE(source.shape.splittable);
      }
      // The draft knows no heading count or keys, so the page it stops at is comparable only when
      // the help file gives none either.
      if (read.end.end == ReportEnd::kUnknownHeading && !r.said) {
        EXPECT_EQ(read.end.number, source.shape.refused_at);
      }
      continue;
    }
    EXPECT_EQ(std::string::npos, check.report.find("so a run ends")) << check.report;
    EXPECT_FALSE(preview.ended) << preview.text;
    for (int k = 1; k <= r.how.listings; ++k)
      EXPECT_EQ(Joined(read.listings[static_cast<size_t>(k)]),
                testing::ReadFile(dir.File(r.base + "." + std::to_string(k))))
          << "listing " << k;
    // A line split at a form feed inside it is two records.
    const std::string file1 = Joined(read.listings[1]);
    // Counts the line ends of listing 1, one for each record. Seven records must give a preview of
    // five, and three a preview of three.
    size_t records = 0;
    for (size_t at = file1.find("\r\n"); at != std::string::npos; at = file1.find("\r\n", at + 2))
      ++records;
    EXPECT_EQ(std::min<size_t>(5, records), static_cast<size_t>(preview.shown));
    // The draft finds the heading count by itself, so its shape is held against the reader's only
    // where the help file gives no count.
    if (!r.said || r.how.heading_lines == 0) {
      ASSERT_TRUE(source.shape.splittable);
      EXPECT_EQ(static_cast<size_t>(r.how.listings), source.shape.listings.size());
      EXPECT_EQ(read.heading_lines, source.shape.page_heading_lines);
    }
    if (!r.said) {
      // The draft's listings start at 0 and the reader's at 1.
      for (size_t k = 0; k < source.shape.listings.size(); ++k)
        EXPECT_EQ(read.listings[k + 1], source.shape.listings[k].lines) << "listing " << k + 1;
      // The first record as the preview shows it: its field cut from the
      // line the split wrote first, read as a run reads it (a form feed
      // left at its start goes).
      std::string first = read.listings[1][0];
      StripFormFeed(first);
      // A record of the generated kind is cut to its 20-column field, as in "0001  NAME B OF
      // LIST", and a shorter one is filled with spaces. An empty line has nothing in the field,
      // and the preview says so in words.
      if (first.empty()) {
        first = "beyond the line's end";
      } else {
        first.resize(20, ' ');
      }
      EXPECT_NE(std::string::npos, preview.text.find("[" + first + "]")) << preview.text;
    }
    if (run.exit_code != 0) ADD_FAILURE() << run.err;
  }
}

// A parts special-order report: three listings keyed by a 7-digit order
// number, grouped by counterperson, a page heading every 50 lines whose
// count no help file gives. The draft finds the three listings and the
// order number that keeps them in step, in code page 437 and in UTF-8.
TEST(ReportReadingTest, PartsSpecialOrdersDraftThreeListings) {
  const std::array<std::string, 3> titles = {"CUSTOMERS", "PARTS", "STATUS"};
  const std::array<std::string, 3> columns = {"ORDER#  CUSTOMER", "ORDER#  PART NO  QTY",
                                              "ORDER#  DUE      STATUS"};
  // The second name is broken after the escape because a hex escape takes in every hex digit that
  // follows, and B and E are hex digits.
  const std::array<std::string, 4> names = {"BOUDREAUX, PAUL",
                                            "H\x82"
                                            "BERT, CLAIRE",
                                            "GUIDRY, ROLAND P", "LEBLANC, JOS\x90"};
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "utf-8" : "code page 437");
    std::string bytes;
    auto put = [&](std::string line) {
      // Lines are composed in code page 437. For UTF-8 the two accented letters become two bytes
      // each, 82 turning into C3 A9 and 90 into C3 89; the other bytes are ASCII and stay.
      if (utf8) {
        std::string out;
        for (char c : line)
          out += c == '\x82' ? "\xc3\xa9" : c == '\x90' ? "\xc3\x89" : std::string(1, c);
        line = out;
      }
      bytes += line + "\r\n";
    };
    for (int k = 0; k < 3; ++k) {
      if (k > 0) put("******** START REPORT  " + titles[static_cast<size_t>(k)] + " ********");
      int page = 1, on_page = 0;
      // Takes page by reference, so the number must be raised before the call. Its three lines,
      // the last one blank, do not count toward the fifty.
      auto heading = [&] {
        put("GULF PARTS SUPPLY  SPECIAL ORDERS - " + titles[static_cast<size_t>(k)] +
            "        PAGE " + std::to_string(page));
        put(columns[static_cast<size_t>(k)]);
        put("");
      };
      heading();
      put("\f");
      // Starts again for each listing, so the same order stands at the same place in all three;
      // this is what lets the draft pair them by key.
      int order = 1000001;
      for (const char* person : {"JRB", "MKT", "SLW"}) {
        for (int i = 0; i <= 40; ++i) {
          // Tested before a line is put, so no empty page ends a listing. Three groups of 41 lines
          // make 123, on pages of 50, 50 and 23, and the breaks fall inside groups.
          if (on_page == 50) {
            ++page;
            on_page = 0;
            put("\f");
            heading();
          }
          ++on_page;
          if (i == 0) {
            put("COUNTERPERSON: " + std::string(person));
            continue;
          }
          // Only records take a number; the group lines do not, so each listing runs from 1000001
          // to 1000120.
          const std::string number = std::to_string(order++);
          put(k == 0   ? number + " " + names[static_cast<size_t>(i % 4)]
              : k == 1 ? number + " A" + std::to_string(10000 + i) + " " + std::to_string(i % 9)
                       : number + " 05/" + std::to_string(10 + i % 18) + "/91 OPEN");
        }
      }
    }
    testing::TempDir dir;
    testing::WriteFile(dir.File("SPECIAL.TXT"), bytes);
    std::vector<std::string> args = {"--draft-help", "SPECIAL.TXT"};
    // Goes in front of the draft option, so that the report name stays last.
    if (utf8) args.insert(args.begin(), {"--input-charset", "utf-8"});
    const testing::BinaryResult r = testing::RunFerrule(dir.path(), args);
    ASSERT_EQ(0, r.exit_code) << r.err;
    // The third key shows that the last listing is tied in as well, and columns 1-7 are the seven
    // digits of the order number.
    EXPECT_NE(std::string::npos, r.out.find("Listings: 3 of the report's 3.")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Key 3: ORDER#, listing 3")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Keys: ORDER# (columns 1-7)")) << r.out;
  }
}

}  // namespace
}  // namespace ferrule
