/*
 * Runs the split of a report into numbered line files against a scripted host and compares what it
 * leaves behind. A test stages the report text and, where a question is expected, the answering
 * keys, calls Split, then checks the numbered files, the report itself, the counters, the status
 * rows, the notices or the end code. Where Open and Read follow, they must come after Split,
 * because they take their input from the files it wrote. The later tests use paginated reports,
 * whose repeated page headings have to be dropped without losing a record, either by a configured
 * heading line count or by comparison with the first heading.
 */
#include "input/split_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/open_input.h"
#include "input/record_reader.h"
#include "support/forwarding_platform.h"
#include "support/input_test_fixture.h"

namespace ferrule {
namespace {

using testing::CrLf;

// A run with Break on over REPORT.TXT holding `report`.
struct SplitRun : InputRun {
  // Only stages the run: the options are set and the report is written, but nothing is split until
  // the test calls Split, so a test can still add files, keys or settings.
  explicit SplitRun(std::string_view report, int files = 2) {
    settings.opts.brk = true;
    settings.opts.input_file_count = files;
    Put("REPORT.TXT", report);
  }
};

std::string Heading(int lines) {
  std::string bytes;
  for (int i = 1; i <= lines; ++i) bytes += "heading " + std::to_string(i) + "\r\n";
  return bytes;
}

TEST(SplitReportTest, ListingsGoToTheirFiles) {
  struct Case {
    const char* name;
    std::string report;
    int files;
    std::string want1, want2, want3;
    // Equals the number of lines in want1, even when a later listing is longer: the three listings
    // row has 1, 1 and 2 lines and expects 1.
    int expected;
  } kCases[] = {
      {"two listings",
       Heading(3) + CrLf({"\fPAGE 1", "001 A", "002 B", "START REPORT 2", "page head", "\f",
                          "001 C", "002 D"}),
       2, CrLf({"001 A", "002 B"}), CrLf({"001 C", "002 D"}), "", 2},
      {"three listings",
       CrLf({"\f", "1a", "START REPORT", "\f", "2a", "START REPORT", "x\f", "3a", "3b"}), 3,
       CrLf({"1a"}), CrLf({"2a"}), CrLf({"3a", "3b"}), 1},
      {"form feed at the start of the report", CrLf({"\fhead", "1a", "1b"}), 1, CrLf({"1a", "1b"}),
       "", "", 2},
      {"14 heading lines", Heading(14) + CrLf({"\f", "1a"}), 1, CrLf({"1a"}), "", "", 1},
      {"third listing not read with two files",
       CrLf({"\f", "1a", "START REPORT", "\f", "2a", "START REPORT", "\f", "3a"}), 2, CrLf({"1a"}),
       CrLf({"2a"}), "", 1},
      {"marker right after the page break is a record",
       CrLf({"\f", "1a", "START REPORT", "\f", "START REPORT 2", "2b"}), 2, CrLf({"1a"}),
       CrLf({"START REPORT 2", "2b"}), "", 1},
      {"marker first in listing 1 ends it", CrLf({"\f", "START REPORT", "\f", "2a"}), 2, "",
       CrLf({"2a"}), "", 0},
      {"page break inside a listing", CrLf({"\f", "1a", "\fPAGE 2", "1b\f"}), 1,
       CrLf({"1a", "PAGE 2", "1b"}), "", "", 3},
      {"no line end at the end", "\f\r\n1a\r\n1b", 1, CrLf({"1a", "1b"}), "", "", 2},
      {"Ctrl+Z ends the text", CrLf({"\f", "1a"}) + "\x1A" + CrLf({"", " \t"}) + "\x1A\x1A", 1,
       CrLf({"1a"}), "", "", 1},
      {"Ctrl+Z after the closing marker",
       CrLf({"\f", "1a", "START REPORT"}) + "\x1A" + CrLf({"not read"}), 1, CrLf({"1a"}), "", "",
       1},
  };
  for (const Case& c : kCases) {
    SplitRun t(c.report, c.files);
    t.Split();
    EXPECT_EQ(c.want1, t.Get("REPORT.1")) << c.name;
    // Get gives "<missing>" for a file that is not there, so a run with one file must not create
    // REPORT.2. An empty want is different: in the row whose marker comes first, REPORT.1 has to
    // exist with no bytes in it.
    EXPECT_EQ(c.files >= 2 ? c.want2 : "<missing>", t.Get("REPORT.2")) << c.name;
    EXPECT_EQ(c.files >= 3 ? c.want3 : "<missing>", t.Get("REPORT.3")) << c.name;
    EXPECT_FALSE(t.There("REPORT.4")) << c.name;
    EXPECT_EQ(c.expected, t.counters.expected_count) << c.name;
    // A completed split deletes the report, also in the two-file row where a third listing was
    // left unread.
    EXPECT_FALSE(t.There("REPORT.TXT")) << c.name;
    // The option stays on after a real split; it is switched off when the user says that the
    // report was split before.
    EXPECT_TRUE(t.settings.opts.brk) << c.name;
  }
}

// A report that ends (its physical end or a Ctrl+Z) before the listing of
// the last numbered line file began has lost nothing yet: it is kept, the
// program ends saying how many listings it found, and the next run asks
// before it replaces the numbered line files.
TEST(SplitReportTest, ReportThatEndsBeforeItsLastListingIsKept) {
  struct Case {
    const char* name;
    std::string report;
    int files;
    std::string want1, want2;
    const char* what;
  } kCases[] = {
      {"report ends before the last listing", CrLf({"\f", "1a", "START REPORT", "\f", "2a"}), 3,
       CrLf({"1a"}), CrLf({"2a"}), "the report ends at line 5 after 2 of 3 listings"},
      {"report ends after a marker", CrLf({"\f", "1a", "START REPORT", "no page break follows"}), 2,
       CrLf({"1a"}), "", "the report ends at line 4 after 1 of 2 listings"},
      {"report ends at the page break after a marker", CrLf({"\f", "1a", "START REPORT", "\f"}), 2,
       CrLf({"1a"}), "", "the report ends at line 4 after 1 of 2 listings"},
      {"Ctrl+Z inside the first listing",
       CrLf({"\f", "1a",
             "1b\x1A"
             "1c",
             "START REPORT", "\f", "2a"}),
       2, CrLf({"1a", "1b"}), "", "the report ends at line 3 after 1 of 2 listings"},
      // The lines after a Ctrl+Z in the last listing would be lost with
      // the report.
      {"Ctrl+Z inside the last listing, text after it",
       CrLf({"\f", "1a", "START REPORT", "\f", "2a"}) + "\x1A" + CrLf({"", "2b"}), 2, CrLf({"1a"}),
       CrLf({"2a"}),
       "the report ends at line 5 at a Ctrl+Z inside the last listing, with text after it"},
  };
  for (const Case& c : kCases) {
    SplitRun t(c.report, c.files);
    ProgramEnd end;
    // Caught here instead of through EndCode, which hands back the code alone, because the message
    // has to be compared as well.
    try {
      t.Split();
    } catch (const ProgramEnd& e) {
      end = e;
    }
    EXPECT_EQ(kAbnormalEndCode, end.code) << c.name;
    EXPECT_EQ("ferrule: REPORT.TXT: " + std::string(c.what) +
                  "; it is kept, and the numbered line files are incomplete",
              end.message)
        << c.name;
    EXPECT_EQ(c.report, t.Get("REPORT.TXT")) << c.name;
    EXPECT_EQ(c.want1, t.Get("REPORT.1")) << c.name;
    // An empty want2 means that REPORT.2 was created although its listing never began; an absent
    // file would read as "<missing>".
    EXPECT_EQ(c.want2, t.Get("REPORT.2")) << c.name;
  }
}

// Logs the syncs and deletes of a run's files.
class SyncLog : public testing::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  // Wraps an opened file so that its syncs land in the same list as the platform's events. It
  // keeps a reference to the log, which therefore has to outlive every file opened through it.
  class File : public testing::ForwardingFile {
   public:
    File(SyncLog& log, std::string name, std::unique_ptr<HostFile> inner)
        : ForwardingFile(std::move(inner)), log_(log), name_(std::move(name)) {}
    // The event is recorded before the call is passed on, so the list shows the order in which
    // syncs were asked for, whatever status they return.
    Status Sync() override {
      log_.events.push_back("sync " + name_);
      return ForwardingFile::Sync();
    }

   private:
    SyncLog& log_;
    std::string name_;
  };
  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    std::unique_ptr<HostFile> inner;
    Status err = ForwardingPlatform::OpenFile(name, mode, &inner);
    // Only a successful open is wrapped; after a failure `*file` is left as the caller had it. The
    // name is copied into a string because the view may not live as long as the file.
    if (err.ok()) *file = std::make_unique<File>(*this, std::string(name), std::move(inner));
    return err;
  }
  Status SyncDirectory(std::string_view name) override {
    events.push_back("sync the directory of " + std::string(name));
    return ForwardingPlatform::SyncDirectory(name);
  }
  Status DeleteFile(std::string_view name) override {
    events.push_back("delete " + std::string(name));
    return ForwardingPlatform::DeleteFile(name);
  }
  // One list for files, directory and deletes, since the test is about their order relative to
  // each other.
  std::vector<std::string> events;
};

// A power loss after the report is gone must find the listings on the disk.
TEST(SplitReportTest, NumberedLineFilesAndTheirDirectoryAreSyncedBeforeTheReportGoes) {
  SplitRun t(CrLf({"\f", "1a", "START REPORT", "\f", "2a"}));
  SyncLog log(t.host);
  // Built by hand so that the logging platform stands in for the run's host; everything else is
  // the run's own state. The initializers are positional and have to follow the field order of
  // SplitInput.
  SplitInput in{log, t.settings, t.charset, t.base_name, t.error, t.lacking_said, t.notices};
  SplitReport(in);
  // Both listings are synced before the directory that names them, and the delete comes last, so
  // at no moment is the report gone while a listing may still be unwritten.
  EXPECT_EQ((std::vector<std::string>{"sync REPORT.1", "sync REPORT.2",
                                      "sync the directory of REPORT.1", "delete REPORT.TXT"}),
            log.events);
}

TEST(SplitReportTest, StatusRowsShowListingAndCounts) {
  SplitRun t(CrLf({"\f", "1a", "1b", "START REPORT", "\f", "2a"}));
  t.Split();
  // Row 1 ends with the number of the listing being split. Row 2 shows the records of that
  // listing, 1, and then the count taken from the first listing, 2.
  EXPECT_EQ("Parsing File......2", t.MainRow(1));
  EXPECT_EQ("Counting record...1     2 Used", t.MainRow(2));
}

TEST(SplitReportTest, SixDigitCountsDoNotRunIntoTheUsedCount) {
  std::string report = "\f\r\n";
  for (int i = 0; i < 100000; ++i) report += "x\r\n";
  SplitRun t(report, 1);
  t.Split();
  // A short count is padded to six places, so in "1     2 Used" the second number starts in the
  // seventh. 100000 fills all six places, and without an extra blank the two numbers would read as
  // one.
  EXPECT_EQ("Counting record...100000 100000 Used", t.MainRow(2));
}

TEST(SplitReportTest, MidLineFormFeedSplitsTheLineWithANotice) {
  SplitRun t(CrLf({"\f", "1a", "ab\fcd", "x\fy\fz", "1d"}), 1);
  t.Split();
  // The first form feed in a line ends that line, and the remainder becomes a new line with a
  // blank in front. A second form feed is kept: "x\fy\fz" gives "x" and " y\fz". The file
  // therefore has six lines where the report had four.
  EXPECT_EQ(CrLf({"1a", "ab", " cd", "x", " y\fz", "1d"}), t.Get("REPORT.1"));
  EXPECT_EQ(4, t.counters.expected_count);  // lines as the report had them
  EXPECT_EQ("Removed FormFeed in mid line:2", t.MainRow(15));
  // One signal for each line that was split, matching the 2 on row 15.
  EXPECT_EQ(2u, t.host.signals.size());
}

TEST(SplitReportTest, LongAndBinaryLinesPassCut) {
  // The length is given explicitly because the first byte is a NUL, which would otherwise end the
  // string at once.
  std::string binary("\x00\x01\xFF\xB0\x1B", 5);
  SplitRun t("\f\r\n" + std::string(100000, 'x') + "\r\n" + binary + "\r\n", 1);
  t.Split();
  // The line of 100000 characters is cut to 255, while the control and high bytes of the short
  // line arrive unchanged.
  EXPECT_EQ(CrLf({std::string(255, 'x'), binary}), t.Get("REPORT.1"));
}

TEST(SplitReportTest, NoPageBreakInTheFirst15Lines) {
  struct Case {
    const char* name;
    std::string report;
    bool file1_existed;
    // The end code depends on whether an existing numbered file was overwritten first: 2 when
    // there was none, the abnormal end code when REPORT.1 had already been replaced.
    int exit_code;
  } kCases[] = {
      {"form feed on line 16", Heading(15) + CrLf({"\f", "1a"}), false, 2},
      {"empty report", "", false, 2},
      {"no line end", "no page break", false, 2},
      {"after an overwrite", Heading(20), true, kAbnormalEndCode},
  };
  for (const Case& c : kCases) {
    SplitRun t(c.report, 1);
    if (c.file1_existed) t.Put("REPORT.1", "old\r\n");
    // Answers the overwrite question for REPORT.1 in the row where that file exists.
    t.host.keys = "y";
    EXPECT_EQ(c.exit_code, t.EndCode([&] { t.Split(); })) << c.name;
    EXPECT_EQ("Initial PageBreak missing", t.error.text) << c.name;
    EXPECT_TRUE(t.BoxShows("REPORT.TXT")) << c.name;
    EXPECT_EQ(c.report, t.Get("REPORT.TXT")) << c.name;
  }
}

TEST(SplitReportTest, MissingReportAlreadySplit) {
  InputRun t;
  t.settings.opts.brk = true;
  t.settings.opts.input_file_count = 2;
  t.host.keys = "Y";
  // No REPORT.TXT is staged, so the split asks whether it was done before. A yes returns normally
  // with kSplitBefore, turns the option off and marks the run as a re-run; the key is echoed at
  // the end of row 2.
  EXPECT_EQ(SplitOutcome::End::kSplitBefore, t.Split().end);
  EXPECT_FALSE(t.settings.opts.brk);
  EXPECT_TRUE(t.rerun);
  EXPECT_EQ("REPORT.TXT", t.MainRow(1));
  EXPECT_EQ(" Does not Exist, Already split ? (Y/N) Y", t.MainRow(2));
}

TEST(SplitReportTest, MissingReportNotSplitEnds) {
  InputRun t;
  t.settings.opts.brk = true;
  t.host.keys = "n";
  EXPECT_EQ(2, t.EndCode([&] { t.Split(); }));
  EXPECT_EQ(" File not found", t.error.text);
  EXPECT_TRUE(t.BoxShows("REPORT.TXT"));
  // The fault ends the program before the run takes anything from the
  // split: no re-run, nothing taken for split.
  EXPECT_FALSE(t.rerun);
  EXPECT_FALSE(t.listings_split);
}

TEST(SplitReportTest, ExistingLineFileIsReplacedOnlyWhenAllowed) {
  const std::string report = CrLf({"\f", "1a", "START REPORT", "\f", "2a"});
  SplitRun yes(report);
  yes.Put("REPORT.2", "old\r\n");
  yes.host.keys = "y";
  yes.Split();
  EXPECT_EQ(CrLf({"2a"}), yes.Get("REPORT.2"));
  // REPORT.1 does not exist here, so the one question is about REPORT.2.
  ASSERT_EQ(1u, yes.host.questions.size());
  EXPECT_EQ("REPORT.2 Already Exists, OverWrite It? (Y/N)", yes.host.questions[0]);

  SplitRun no(report);
  no.Put("REPORT.2", "old\r\n");
  no.host.keys = "n";
  EXPECT_EQ(kAbnormalEndCode, no.EndCode([&] { no.Split(); }));
  EXPECT_EQ(" Unknown File Open Error", no.error.text);
  EXPECT_TRUE(no.BoxShows("REPORT.2"));
  EXPECT_EQ("old\r\n", no.Get("REPORT.2"));
  EXPECT_EQ(report, no.Get("REPORT.TXT"));
}

// Every question comes before the first file is touched: a No for the
// second file, or no key left to answer it, leaves the first as it was.
TEST(SplitReportTest, EveryQuestionIsAskedBeforeAnyFileChanges) {
  const std::string report = CrLf({"\f", "1a", "START REPORT", "\f", "2a"});
  for (const char* keys : {"yn", "y"}) {
    SplitRun t(report);
    t.Put("REPORT.1", "old 1\r\n");
    t.Put("REPORT.2", "old 2\r\n");
    t.host.keys = keys;
    // The keys are compared as a string because == on two char pointers would compare addresses.
    // With "yn" the second question is refused; with "y" it is put but finds no key left, which
    // has an end code of its own.
    EXPECT_EQ(std::string(keys) == "yn" ? kAbnormalEndCode : kNoKeyLeftCode, t.EndCode([&] {
      t.Split();
    })) << keys;
    EXPECT_EQ(2u, t.host.questions.size()) << keys;
    EXPECT_EQ("old 1\r\n", t.Get("REPORT.1")) << keys;
    EXPECT_EQ("old 2\r\n", t.Get("REPORT.2")) << keys;
    EXPECT_EQ(report, t.Get("REPORT.TXT")) << keys;
  }
}

TEST(SplitReportTest, ReportIsNeverItsOwnLineFile) {
  SplitRun t("", 2);
  // With this extension the report is REPORT.2, which is also the name of the second numbered
  // file; the empty REPORT.TXT from the constructor plays no part.
  t.settings.opts.input_ext = ".2";
  t.Put("REPORT.2", CrLf({"\f", "1a"}));
  // Enough yes keys for both files, so the run cannot be ending because of a refusal or a missing
  // key.
  t.host.keys = "yy";
  EXPECT_EQ(5, t.EndCode([&] { t.Split(); }));
  EXPECT_EQ(" Split would overwrite report", t.error.text);
  EXPECT_EQ(CrLf({"\f", "1a"}), t.Get("REPORT.2"));
}

TEST(SplitReportTest, OneInputFileIsReadFromTheListingTheSplitWrote) {
  SplitRun t(CrLf({"\f", "1a"}), 1);
  t.Split();
  EXPECT_EQ(CrLf({"1a"}), t.Get("REPORT.1"));
  // The report is gone by now, so the record can only come from REPORT.1.
  t.Open();
  t.Read();
  EXPECT_EQ("1a", t.record.lines[1]);
}

TEST(SplitReportTest, SplitFilesAreReadAsTheInput) {
  SplitRun t(CrLf({"\f", "001 a", "002 b", "START REPORT", "\f", "001 c", "002 d"}));
  t.Split();
  t.Open();
  EXPECT_EQ(2, t.counters.expected_count);
  EXPECT_EQ("Parsing File......2", t.MainRow(1));  // not counted again
}

}  // namespace
}  // namespace ferrule

namespace ferrule {
namespace {

// Declared ahead of its definition because Paginated calls it.
std::string JoinCrLf(const std::vector<std::string>& lines);

// A listing of `records` lines paginated every `per_page` records: each
// later page starts with a form feed line and `heading` (the heading of the
// first page, which stands before the listing's opening break).
std::string Paginated(const std::string& marker, const std::vector<std::string>& heading,
                      int records, int per_page, const std::string& prefix) {
  std::vector<std::string> lines;
  if (!marker.empty()) lines.push_back(marker);
  lines.insert(lines.end(), heading.begin(), heading.end());
  lines.push_back("\f");
  for (int r = 1; r <= records; ++r) {
    // Breaks fall before every record that starts a new page: with 25 records and 10 per page,
    // before 11 and 21. The test for r > 1 keeps record 1 from getting a second break right after
    // the opening one. per_page must not be 0, as it is a divisor.
    if (r > 1 && (r - 1) % per_page == 0) {
      lines.push_back("\f");
      for (const std::string& h : heading) lines.push_back(h);
    }
    // Counting from 101 keeps the numbers three digits wide: 25 records with prefix "1-" run from
    // 1-101 to 1-125.
    lines.push_back(prefix + std::to_string(100 + r));
  }
  return JoinCrLf(lines);
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The file expected from a Paginated listing with the same count and prefix: the records alone,
// without marker, headings or page breaks.
std::string Records(int records, const std::string& prefix) {
  std::vector<std::string> lines;
  for (int r = 1; r <= records; ++r) lines.push_back(prefix + std::to_string(100 + r));
  return JoinCrLf(lines);
}

// Adds a configured number of heading lines per page. A plain SplitRun leaves it unset, and the
// split then has to work out the heading by itself.
struct PagedRun : SplitRun {
  PagedRun(std::string_view report, int heading_lines, int files = 2) : SplitRun(report, files) {
    settings.page_heading_lines = heading_lines;
  }
};

TEST(SplitReportPagesTest, PaginatedReportSplitsLikeTheUnpaginatedOne) {
  // Page numbers right-aligned: "PAGE  1" and "PAGE 12" are one heading.
  std::string report =
      Paginated("", {"MOTORS   PAGE  1", "", "DEAL# NAME"}, 25, 10, "1-") +
      Paginated("START REPORT  B", {"MOTORS   PAGE 12", "", "DEAL# CAR"}, 25, 7, "2-");
  PagedRun t(report, 3);
  t.Split();
  EXPECT_EQ(Records(25, "1-"), t.Get("REPORT.1"));
  EXPECT_EQ(Records(25, "2-"), t.Get("REPORT.2"));
  // Counts records only: the two later pages of the first listing add neither their breaks nor
  // their six heading lines.
  EXPECT_EQ(25, t.counters.expected_count);
  EXPECT_TRUE(t.notices.empty());
}

TEST(SplitReportPagesTest, FormFeedMayBeginTheFirstHeadingLine) {
  // The text behind the form feed counts as the first of the two heading lines, so only "COLS" is
  // still to be dropped after it. "TITLE PAGE 1" and "TITLE PAGE 2" pass as the same heading.
  PagedRun t(CrLf({"TITLE PAGE 1", "COLS", "\f", "1-101", "\fTITLE PAGE 2", "COLS", "1-102"}), 2,
             1);
  t.Split();
  EXPECT_EQ(CrLf({"1-101", "1-102"}), t.Get("REPORT.1"));
  EXPECT_TRUE(t.notices.empty());
}

// The notice names the line of the page break, 5 in each row, not the line that differs. When in
// doubt the split keeps text: a line that does not match the heading is written as a record, and
// only a repetition of a heading line is dropped beyond the count.
TEST(SplitReportPagesTest, HeadingShorterOrLongerIsReportedWithItsLine) {
  struct Case {
    const char* name;
    std::string report;
    std::string want;
    std::string notice;
    std::string screen;
  } kCases[] = {
      {"shorter: the line that differs is kept",
       CrLf({"TITLE PAGE 1", "COLS", "\f", "1-101", "\f", "TITLE PAGE 2", "1-102", "1-103"}),
       CrLf({"1-101", "1-102", "1-103"}), "REPORT.TXT line 5: page heading shorter than 2 lines",
       "Page heading shorter: line 5"},
      {"longer: a repeated heading line is dropped too",
       CrLf({"TITLE PAGE 1", "COLS", "\f", "1-101", "\f", "TITLE PAGE 2", "COLS", "COLS", "1-102"}),
       CrLf({"1-101", "1-102"}), "REPORT.TXT line 5: page heading longer than 2 lines",
       "Page heading longer: line 5"},
      {"no heading at all", CrLf({"TITLE PAGE 1", "COLS", "\f", "1-101", "\f", "1-102"}),
       CrLf({"1-101", "1-102"}), "REPORT.TXT line 5: page heading shorter than 2 lines",
       "Page heading shorter: line 5"},
  };
  for (const Case& c : kCases) {
    PagedRun t(c.report, 2, 1);
    t.Split();
    EXPECT_EQ(c.want, t.Get("REPORT.1")) << c.name;
    // An ASSERT, because the next check indexes the first notice and must not run on an empty
    // list.
    ASSERT_EQ(1u, t.notices.size()) << c.name;
    EXPECT_EQ(c.notice, t.notices[0]) << c.name;
    EXPECT_EQ(c.screen, t.MainRow(16)) << c.name;
  }
}

TEST(SplitReportPagesTest, MarkerOnANewPageStartsTheNextListingQuietly) {
  // The marker stands where the heading line was due, yet no notice is given, and the page break
  // before it leaves no empty record at the end of REPORT.1.
  PagedRun t(CrLf({"COLS", "\f", "1-101", "\f", "START REPORT B", "COLS", "\f", "2-101"}), 1);
  t.Split();
  EXPECT_EQ(CrLf({"1-101"}), t.Get("REPORT.1"));
  EXPECT_EQ(CrLf({"2-101"}), t.Get("REPORT.2"));
  EXPECT_TRUE(t.notices.empty());
}

TEST(SplitReportPagesTest, WithoutACountTheHeadingIsKnownByTheOpeningLines) {
  // The heading after the page break repeats the last two lines before the
  // opening one: the count is taken as 2, said once on row 16 and in the
  // log, and holds for the later pages.
  SplitRun t(CrLf({"MARKER", "TITLE 1", "COLS", "\f", "1-101", "\f", "TITLE 2", "COLS", "1-102",
                   "\fTITLE 3", "COLS", "1-103"}),
             1);
  t.Split();
  EXPECT_EQ(CrLf({"1-101", "1-102", "1-103"}), t.Get("REPORT.1"));
  EXPECT_EQ(3, t.counters.expected_count);
  EXPECT_EQ("Page heading count taken as 2", t.MainRow(16));
  ASSERT_EQ(1u, t.notices.size());
  EXPECT_EQ("REPORT.TXT line 6: page heading count taken as 2 (help file line 5 sets none)",
            t.notices[0]);
}

TEST(SplitReportPagesTest, WithoutACountAnUnknownPageEndsTheRunNamingTheLine) {
  SplitRun t(CrLf({"TITLE", "COLS", "\f", "1-101", "\f", "SOMETHING ELSE", "1-102"}), 1);
  EXPECT_EQ(6, t.EndCode([&] { t.Split(); }));
  EXPECT_EQ(" Unknown page heading", t.error.text);
  EXPECT_TRUE(t.There("REPORT.TXT"));  // kept: the split did not end
  // A page break before a section marker, or a listing with nothing before
  // its opening page break to compare with, is copied as before.
  SplitRun plain(CrLf({"\f", "1a", "\f", "1b"}), 1);
  plain.Split();
  // The copied break loses its form feed but keeps its line, hence the empty record between the
  // two others.
  EXPECT_EQ(CrLf({"1a", "", "1b"}), plain.Get("REPORT.1"));
  SplitRun marker(CrLf({"COLS", "\f", "1a", "\f", "START REPORT", "COLS", "\f", "2a"}), 2);
  marker.Split();
  EXPECT_EQ(CrLf({"1a", ""}), marker.Get("REPORT.1"));
  EXPECT_EQ(CrLf({"2a"}), marker.Get("REPORT.2"));
}

TEST(SplitReportPagesTest, NoticesReachTheLogWhenItIsCreated) {
  PagedRun t(
      CrLf({"TITLE", "COLS", "\f", "1-101", "\f", "TITLE", "1-102", "START REPORT", "\f", "2-101"}),
      2);
  t.Split();
  t.Open();
  t.log->Flush();
  // Searching with the line ends on both sides makes sure that the notice stands in the log as a
  // line of its own.
  EXPECT_NE(
      std::string::npos,
      t.Get("REPORT.LOG").find("\r\nREPORT.TXT line 5: page heading shorter than 2 lines\r\n"));
  EXPECT_TRUE(t.log_used);
  // Writing the notices to the log empties the list, so they are not written twice.
  EXPECT_TRUE(t.notices.empty());
}

}  // namespace
}  // namespace ferrule
