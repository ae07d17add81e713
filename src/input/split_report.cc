#include "input/split_report.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/text_ops.h"
#include "input/line_skipping.h"
#include "input/page_heading.h"
#include "input/record_reader.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

constexpr char kFormFeed = '\f';
constexpr std::string_view kSectionMarker = "START REPORT";
// At most this many lines are read looking for the first page break.
constexpr int kMaxHeadingLines = 15;
// Counts and labels on the status rows: the numbers follow the 18
// characters of "Parsing File......" and "Counting record...".
constexpr int kCountColumn = 18;
constexpr int kUsedColumn = 24;
constexpr int kMidLineRow = 15;
constexpr int kPageNoticeRow = 16;

bool IsPageBreak(const std::string& line) { return line.find(kFormFeed) != std::string::npos; }
bool IsSectionMarker(const std::string& line) {
  return line.find(kSectionMarker) != std::string::npos;
}

std::string NumberedFileName(std::string_view base_name, int k) {
  return std::string(base_name) + "." + std::to_string(k);
}

// The report and a numbered line file can be one name (an input extension of
// ".1" to ".3"); replacing it would empty the report while it is read.
void RefuseOverwritingReport(SplitInput& in, const std::string& report, const std::string& name) {
  if (ToUpperCase(report) != ToUpperCase(name)) return;
  in.error.number = kDosAccessDenied;
  SetErrorText(in.error, " Split would overwrite report");
  ShowFatalBox(in.error, name);
}

using LineFiles = std::array<std::unique_ptr<TextWriter>, 4>;

// Every question is asked before the first file is created: a refusal, a
// key that never comes or a signal leaves the files of an earlier split as
// they were.
void CreateLineFiles(SplitInput& in, const std::string& report, LineFiles& files) {
  Screen& screen = in.host.screen();
  for (int k = 1; k <= InputFileCount(in.settings); ++k) {
    GotoPos(screen, Pos::kMessage, 0, 1);
    screen.ClrEol();
    GotoPos(screen, Pos::kMessage);
    screen.ClrEol();
    std::string name = NumberedFileName(in.base_name, k);
    RefuseOverwritingReport(in, report, name);
    if (FileExists(in.host, in.error, name, /*for_writing=*/false) &&
        !AskYesNo(in.host, name + " Already Exists, OverWrite It?"))
      ShowFatalBox(in.error, name, {"already exists, overwrite refused"});
  }
  for (int k = 1; k <= InputFileCount(in.settings); ++k)
    files[k] = CreateTextWriter(in.host, NumberedFileName(in.base_name, k));
}

void ShowCounts(SplitInput& in, int k, int section_lines) {
  Screen& screen = in.host.screen();
  GotoPos(screen, Pos::kStatus, kCountColumn);
  screen.ClrEol();
  screen.Write(std::to_string(k));
  GotoPos(screen, Pos::kStatus, kCountColumn, 1);
  screen.ClrEol();
  screen.Write(std::to_string(section_lines));
  in.host.Refresh();
  // A long split ends promptly when asked to: the report is kept, and the
  // next run asks before it replaces the numbered line files.
  EndIfSignalled(in.host);
}

// The report as the split reads it: the number of the line read last, and
// one line handed back to be read again.
class ReportLines {
 public:
  ReportLines(SplitInput& in, TextReader& file) : in_(in), file_(file) {}
  bool AtEnd() { return pending_.empty() && file_.AtEnd(); }
  void ReadLine(std::string* line) {
    if (!pending_.empty()) {
      *line = std::move(pending_.front());
      pending_.pop_front();
      return;
    }
    file_.ReadLine(line);
    ++number_;
    if (file_.lacking() != 0 && !in_.lacking_said)
      in_.notices.push_back(
          LackingNotice(in_.lacking_said, file_, "line " + std::to_string(number_)));
  }
  // Lines handed back are read again, the one handed back last first.
  void HandBack(std::string line) { pending_.push_front(std::move(line)); }
  int number() const { return number_; }

 private:
  SplitInput& in_;
  TextReader& file_;
  std::deque<std::string> pending_;
  int number_ = 0;
};

// Reads up to and including the first page break, which must come within
// kMaxHeadingLines lines; reading past the end gives empty lines, so a
// report without a page break ends here too.
void SkipHeading(SplitInput& in, ReportLines& report, const std::string& report_name,
                 PageHeading& heading) {
  std::string line;
  int lines = 0;
  while (!IsPageBreak(line)) {
    if (++lines > kMaxHeadingLines) ShowFatalBox(in.error, report_name);
    if (lines > 1) heading.NoteOpeningLine(line);
    report.ReadLine(&line);
  }
  heading.CloseOpening();
}

// Drops the rest of a section marker's page, up to and including the page
// break, and reads the first line of the next listing into `line`. False
// when the report ends first.
bool StartNextListing(ReportLines& report, std::string& line, PageHeading& heading) {
  heading.StartListing();
  do {
    if (report.AtEnd()) return false;
    report.ReadLine(&line);
    if (!IsPageBreak(line)) heading.NoteOpeningLine(line);
  } while (!IsPageBreak(line));
  heading.CloseOpening();
  if (report.AtEnd()) return false;
  report.ReadLine(&line);
  return true;
}

// A page break inside a listing: with a page heading count, a line whose
// first character is a form feed.
bool IsListingPageBreak(const PageHeading& heading, const std::string& line) {
  return heading.lines() > 0 && !line.empty() && line[0] == kFormFeed;
}

// "Page heading shorter: line 145" on the screen (it fits the main
// window), the file, the line and the count said in the log.
void ReportPageHeading(SplitInput& in, const std::string& report_name, int line_number,
                       const char* what, int lines) {
  Screen& screen = in.host.screen();
  GotoPos(screen, Pos::kStatus, 0, kPageNoticeRow - 1);
  screen.ClrEol();
  screen.Write("Page heading " + std::string(what) + ": line " + std::to_string(line_number));
  Beep(in.host);
  in.notices.push_back(report_name + " line " + std::to_string(line_number) + ": page heading " +
                       what + " than " + std::to_string(lines) + " lines");
}

// Drops the heading of a page that starts with the page break `line`. The
// form feed may stand alone on its line or begin the first heading line.
// A line that differs from the reference heading ends the heading early
// (reported as shorter) and is handed back to be copied; lines after the
// full heading that repeat a heading line are dropped too (reported as
// longer). A section marker or the end of the report ends the heading
// without a notice.
void SkipPageHeading(SplitInput& in, ReportLines& report, const std::string& report_name,
                     PageHeading& heading, const std::string& line) {
  const int page_line = report.number();
  int i = 0;
  std::string first = line.substr(1);
  if (!Trim(first).empty()) {
    if (!heading.IsLine(0, first)) {
      ReportPageHeading(in, report_name, page_line, "shorter", heading.lines());
      report.HandBack(first);
      return;
    }
    i = 1;
  }
  std::string next;
  for (; i < heading.lines(); ++i) {
    if (report.AtEnd()) return;
    report.ReadLine(&next);
    if (IsSectionMarker(next) || !heading.IsLine(i, next)) {
      if (!IsSectionMarker(next))
        ReportPageHeading(in, report_name, page_line, "shorter", heading.lines());
      report.HandBack(next);
      return;
    }
  }
  bool longer = false;
  while (!report.AtEnd()) {
    report.ReadLine(&next);
    if (!heading.IsAnyLine(next)) {
      report.HandBack(next);
      break;
    }
    longer = true;
  }
  if (longer) ReportPageHeading(in, report_name, page_line, "longer", heading.lines());
}

// "Page heading count taken as 5" on the screen, and in the log with the
// report's line: said once, at the first page break inside a listing.
void ReportTakenCount(SplitInput& in, const std::string& report_name, int line_number, int lines) {
  Screen& screen = in.host.screen();
  GotoPos(screen, Pos::kStatus, 0, kPageNoticeRow - 1);
  screen.ClrEol();
  const std::string text = "Page heading count taken as " + std::to_string(lines);
  screen.Write(text);
  Beep(in.host);
  in.notices.push_back(report_name + " line " + std::to_string(line_number) + ": " +
                       "page heading count taken as " + std::to_string(lines) +
                       " (help file line 5 sets none)");
}

// A page break inside a listing, with no heading count in the help file:
// the lines after it are held to the lines before the listing's opening
// page break, the rule the count follows. When they repeat some of them,
// the count is taken as their number for the rest of the run and the
// heading dropped (true). When the next line is a section marker or a page
// break, or the report ends, or the listing had no line before its opening
// page break to compare with, the page break line is copied as it always
// was (false). Any other line after the page break would be read as a
// record, so the run ends there, naming the line.
bool TakeCountFromPage(SplitInput& in, ReportLines& report, const std::string& report_name,
                       PageHeading& heading, const std::string& line) {
  const int page_line = report.number();
  std::vector<std::string> page;
  std::vector<int> numbers;  // each page line's number in the report
  std::string first = line.substr(1);
  if (!Trim(first).empty()) {
    page.push_back(first);
    numbers.push_back(page_line);
  }
  std::string next;
  while (static_cast<int>(page.size()) < PageHeading::kMaxOpeningLines && !report.AtEnd()) {
    report.ReadLine(&next);
    if (IsSectionMarker(next) || IsPageBreak(next)) {
      report.HandBack(next);
      break;
    }
    page.push_back(next);
    numbers.push_back(report.number());
  }
  const int n = heading.RepeatedOpeningLines(page);
  // Lines read past the heading are read again; the rest of the page
  // break's own line is copied with it when no heading is taken.
  const size_t keep = n > 0                                        ? static_cast<size_t>(n)
                      : numbers.empty() || numbers[0] != page_line ? 0
                                                                   : 1;
  for (size_t i = page.size(); i > keep; --i) report.HandBack(page[i - 1]);
  if (n > 0) {
    heading.TakeCount(n);
    ReportTakenCount(in, report_name, page_line, n);
    return true;
  }
  if (page.empty() || !heading.HasOpeningLines()) return false;
  in.error.number = numbers.front();
  SetErrorText(in.error, " Unknown page heading");
  const std::string what = "the line after the page break of line " + std::to_string(page_line) +
                           " matches no page heading; give the heading count after the Break "
                           "value (help file line 5)";
  ShowFatalBox(in.error, report_name, {what, numbers.front()});
}

// Returns the width of the last count shown on the counting row; *found
// is the number of listings that began, and *report_ended whether the end
// of the report (not the marker after the last listing) ended the copy.
size_t CopyListings(SplitInput& in, ReportLines& report, const std::string& report_name,
                    LineFiles& files, PageHeading& heading, int* found, bool* report_ended,
                    int32_t* expected) {
  Screen& screen = in.host.screen();
  const int count = InputFileCount(in.settings);
  int k = 1;
  int section_lines = 0;
  size_t shown_width = 0;
  std::string line;
  *found = 1;
  *report_ended = false;
  while (!report.AtEnd()) {
    report.ReadLine(&line);
    if (IsSectionMarker(line)) {
      if (++k > count) return shown_width;
      section_lines = 0;
      if (!StartNextListing(report, line, heading)) return shown_width;
      *found = k;
    } else if (IsListingPageBreak(heading, line)) {
      SkipPageHeading(in, report, report_name, heading, line);
      continue;
    } else if (heading.lines() <= 0 && !line.empty() && line[0] == kFormFeed) {
      if (TakeCountFromPage(in, report, report_name, heading, line)) continue;
    }
    if (StripFormFeed(line)) {
      GotoPos(screen, Pos::kStatus, 0, kMidLineRow - 1);
      screen.ClrEol();
      screen.Write("Removed FormFeed in mid line:" + std::to_string(section_lines));
      Beep(in.host);
    }
    files[k]->WriteLine(line);
    ++section_lines;
    // The expected count is of records: lines of listing 1 that its line
    // patterns do not take for records are left out.
    if (k == 1 && IsRecordLine(in.settings.line_patterns, 1, line)) ++*expected;
    ShowCounts(in, k, section_lines);
    shown_width = std::to_string(section_lines).size();
  }
  *report_ended = true;
  return shown_width;
}

// Ends the program through the fatal box for a split that did not copy
// every line the report holds; the report is kept.
[[noreturn]] void KeepReport(SplitInput& in, LineFiles& files, TextReader& report,
                             const std::string& report_name, const char* box_text,
                             const std::string& what) {
  for (int k = 1; k <= InputFileCount(in.settings); ++k) files[k]->Close();
  report.Close();
  in.error.number = 0;
  SetErrorText(in.error, box_text);
  ShowFatalBox(in.error, report_name, {what});
}

}  // namespace

SplitOutcome SplitReport(SplitInput& in) {
  SplitOutcome outcome;
  // With no numbered line file to copy into, the report is left alone.
  if (InputFileCount(in.settings) < 1) return outcome;
  Screen& screen = in.host.screen();
  const std::string report_name = std::string(in.base_name) + in.settings.opts.input_ext;
  // The report is only read here (its deletion needs its directory, not
  // the file, to be writable). One that is there but cannot be read, such
  // as a FIFO or a directory, is refused as any other input is.
  if (!FileExists(in.host, in.error, report_name, /*for_writing=*/false)) {
    if (in.error.number != kDosFileNotFound && in.error.number != kDosPathNotFound)
      ShowFatalBox(in.error, report_name);
    screen.WriteLn(report_name);
    if (!AskYesNo(in.host, " Does not Exist, Already split ?"))
      ShowFatalBox(in.error, report_name, {"does not exist, and not already split"});
    outcome.end = SplitOutcome::End::kSplitBefore;
    return outcome;
  }
  std::unique_ptr<TextReader> report = OpenTextReader(in.host, report_name);
  ReadInInputCharset(in.charset, *report);
  LineFiles files;
  CreateLineFiles(in, report_name, files);

  GotoPos(screen, Pos::kStatus);
  screen.ClrEol();
  screen.WriteLn("Parsing File......");
  screen.ClrEol();
  screen.WriteLn("Counting record...");
  SetErrorText(in.error, "Initial PageBreak missing");
  ReportLines lines(in, *report);
  PageHeading heading(in.settings.page_heading_lines);
  SkipHeading(in, lines, report_name, heading);
  int found = 0;
  bool report_ended = false;
  const size_t shown_width = CopyListings(in, lines, report_name, files, heading, &found,
                                          &report_ended, &outcome.expected_count);

  // The report goes only once every listing it should hold was found (a
  // Ctrl+Z, DOS's end of text, may end it early) and the numbered line
  // files are on the disk with their directory entries: whatever happens
  // after, the records are in one or the other.
  const std::string ends_at = "the report ends at line " + std::to_string(lines.number());
  if (found < InputFileCount(in.settings))
    KeepReport(in, files, *report, report_name, " Report ends early",
               ends_at + " after " + std::to_string(found) + " of " +
                   std::to_string(InputFileCount(in.settings)) +
                   " listings; it is kept, and the numbered line files are incomplete");
  // A Ctrl+Z inside the last listing ends it as DOS's end of text does;
  // only line ends, blanks and more Ctrl+Z bytes may follow it, or the
  // lines after it would be lost with the report.
  if (report_ended && report->TextAfterEnd())
    KeepReport(in, files, *report, report_name, " Text after Ctrl+Z",
               ends_at +
                   " at a Ctrl+Z inside the last listing, with text after it; it is "
                   "kept, and the numbered line files are incomplete");
  for (int k = 1; k <= InputFileCount(in.settings); ++k) {
    files[k]->Sync();
    files[k]->Close();
  }
  report->Close();
  if (int err = in.host.SyncDirectory(NumberedFileName(in.base_name, 1)); err != kDosOk)
    EndWithIoError(err, "syncing the directory of " + NumberedFileName(in.base_name, 1));
  if (int err = in.host.DeleteFile(report_name); err != kDosOk)
    EndWithIoError(err, "deleting " + report_name);
  outcome.end = SplitOutcome::End::kSplit;
  // A count that reaches the "Used" column moves it right, one blank after
  // the count, instead of running into it.
  GotoPos(screen, Pos::kStatus,
          std::max(kUsedColumn, kCountColumn + static_cast<int>(shown_width) + 1), 1);
  screen.ClrEol();
  screen.WriteLn(std::to_string(outcome.expected_count) + " Used");
  return outcome;
}

}  // namespace ferrule
