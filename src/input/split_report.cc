#include "input/split_report.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/report_reader.h"
#include "core/text_ops.h"
#include "input/line_skipping.h"
#include "input/record_reader.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

// Counts and labels on the status rows: the numbers follow the 18
// characters of "Parsing File......" and "Counting record...".
constexpr int kCountColumn = 18;
constexpr int kUsedColumn = 24;
constexpr int kMidLineRow = 15;
constexpr int kPageNoticeRow = 16;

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
  for (int k = 1; k <= InputFileCount(in.settings); ++k) {
    files[k] = CreateTextWriter(in.host, NumberedFileName(in.base_name, k));
    if (in.charset != OutputCharset::kCp437) files[k]->Write("\xEF\xBB\xBF");
  }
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

// A line of a numbered line file: in code page 437 as it was read, or in
// UTF-8 (the file begins with its mark) for a report read in another set.
void WriteListingLine(const SplitInput& in, TextWriter& file, std::string_view line,
                      const ExtraLetters& letters) {
  if (in.charset == OutputCharset::kCp437) return file.WriteLine(line);
  std::string text;
  AppendCp437AsUtf8(line, letters, text);
  file.WriteLine(text);
}

// The report as the split reads it: each line read is counted, and the
// first character code page 437 lacks is said in the log with its line.
class SplitSource : public ReportSource {
 public:
  SplitSource(SplitInput& in, TextReader& file) : in_(in), file_(file) {}
  bool AtEnd() override { return file_.AtEnd(); }
  void ReadLine(std::string* line) override {
    file_.ReadLine(line, &letters_);
    ++number_;
    if (file_.lacking() != 0 && !in_.lacking_said)
      in_.notices.push_back(
          LackingNotice(in_.lacking_said, file_, "line " + std::to_string(number_)));
    if (file_.kept() != 0 && in_.letters_said && !*in_.letters_said)
      in_.notices.push_back(
          KeptLetterNotice(in_.letters_said, file_, "line " + std::to_string(number_)));
  }
  // The letters code page 437 lacks in the lines read, by their stand-in
  // bytes: one set for the whole report, so that a line the reader holds
  // back keeps its letters (past the stand-ins there are, nearest letters).
  const ExtraLetters& letters() const { return letters_; }

 private:
  SplitInput& in_;
  TextReader& file_;
  int number_ = 0;
  ExtraLetters letters_;
};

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

void SayNotice(SplitInput& in, const std::string& report_name, const ReportLine& line) {
  switch (line.notice) {
    case HeadingNotice::kShorter:
      ReportPageHeading(in, report_name, line.page_line, "shorter", line.heading_count);
      break;
    case HeadingNotice::kLonger:
      ReportPageHeading(in, report_name, line.page_line, "longer", line.heading_count);
      break;
    case HeadingNotice::kCountTaken:
      ReportTakenCount(in, report_name, line.page_line, line.heading_count);
      break;
  }
}

// The refusals of the reading end the program through the fatal box.
[[noreturn]] void Refuse(SplitInput& in, const std::string& report_name, const ReportLine& end) {
  if (end.end == ReportEnd::kNoFirstBreak) ShowFatalBox(in.error, report_name);
  in.error.number = end.number;
  SetErrorText(in.error, " Unknown page heading");
  const std::string what = "the line after the page break of line " +
                           std::to_string(end.page_line) +
                           " matches no page heading; give the heading count after the Break "
                           "value (help file line 5)";
  ShowFatalBox(in.error, report_name, {what, end.number});
}

// Copies the records the reading gives to their numbered line files.
// Returns the width of the last count shown on the counting row; *found
// is the number of listings that began, and *report_ended whether the end
// of the report (not the marker after the last listing) ended the copy.
size_t CopyListings(SplitInput& in, ReportReader& reader, const ExtraLetters& letters,
                    const std::string& report_name, LineFiles& files, int* found,
                    bool* report_ended, int32_t* expected) {
  Screen& screen = in.host.screen();
  int k = 1;
  int section_lines = 0;
  size_t shown_width = 0;
  ReportLine line;
  *found = 1;
  *report_ended = false;
  while (reader.Next(&line)) {
    switch (line.item) {
      case ReportItem::kNotice: SayNotice(in, report_name, line); break;
      case ReportItem::kRecord:
      case ReportItem::kNotRecord:
        if (line.listing != k) {
          k = line.listing;
          section_lines = 0;
        }
        if (line.split_in_two) {
          GotoPos(screen, Pos::kStatus, 0, kMidLineRow - 1);
          screen.ClrEol();
          screen.Write("Removed FormFeed in mid line:" + std::to_string(section_lines));
          Beep(in.host);
        }
        WriteListingLine(in, *files[k], line.text, letters);
        ++section_lines;
        // The expected count is of records: lines of listing 1 that its
        // line patterns do not take for records are left out.
        if (k == 1 && line.item == ReportItem::kRecord) ++*expected;
        ShowCounts(in, k, section_lines);
        shown_width = std::to_string(section_lines).size();
        break;
      case ReportItem::kEnd:
        if (line.end == ReportEnd::kNoFirstBreak || line.end == ReportEnd::kUnknownHeading)
          Refuse(in, report_name, line);
        *found = line.found;
        *report_ended = line.end == ReportEnd::kReport;
        break;
      default: break;
    }
  }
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
  // A report printed to PDF is read as UTF-8, and its listings keep its
  // letters as a UTF-8 report's do.
  if (report->from_pdf()) in.charset = OutputCharset::kUtf8;
  LineFiles files;
  CreateLineFiles(in, report_name, files);

  GotoPos(screen, Pos::kStatus);
  screen.ClrEol();
  screen.WriteLn("Parsing File......");
  screen.ClrEol();
  screen.WriteLn("Counting record...");
  SetErrorText(in.error, "Initial PageBreak missing");
  SplitSource source(in, *report);
  ReportReader reader(source, ReadingOf(in.settings, InputFileCount(in.settings)));
  int found = 0;
  bool report_ended = false;
  const size_t shown_width = CopyListings(in, reader, source.letters(), report_name, files, &found,
                                          &report_ended, &outcome.expected_count);

  // The report goes only once every listing it should hold was found (a
  // Ctrl+Z, DOS's end of text, may end it early) and the numbered line
  // files are on the disk with their directory entries: whatever happens
  // after, the records are in one or the other.
  const std::string ends_at = "the report ends at line " + std::to_string(reader.lines_read());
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
  if (Status err = in.host.SyncDirectory(NumberedFileName(in.base_name, 1)); !err.ok())
    EndWithIoError(err.code(), "syncing the directory of " + NumberedFileName(in.base_name, 1));
  if (Status err = in.host.DeleteFile(report_name); !err.ok())
    EndWithIoError(err.code(), "deleting " + report_name);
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
