#include "input/split_report.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/console.h"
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

bool IsPageBreak(const std::string& line) { return line.find(kFormFeed) != std::string::npos; }
bool IsSectionMarker(const std::string& line) {
  return line.find(kSectionMarker) != std::string::npos;
}

std::string NumberedFileName(const RunState& run, int k) {
  return run.base_name + "." + std::to_string(k);
}

// The report and a numbered line file can be one name (an input extension of
// ".1" to ".3"); replacing it would empty the report while it is read.
void RefuseOverwritingReport(RunState& run, const std::string& report, const std::string& name) {
  if (ToUpperCase(report) != ToUpperCase(name)) return;
  run.error.number = kDosAccessDenied;
  SetErrorText(run, " Split would overwrite report");
  ShowFatalBox(run, name);
}

using LineFiles = std::array<std::unique_ptr<TextWriter>, 4>;

void CreateLineFiles(RunState& run, const std::string& report, LineFiles& files) {
  Screen& screen = run.host.screen();
  for (int k = 1; k <= InputFileCount(run); ++k) {
    GotoPos(run, Pos::kMessage, 0, 1);
    screen.ClrEol();
    GotoPos(run, Pos::kMessage);
    screen.ClrEol();
    std::string name = NumberedFileName(run, k);
    RefuseOverwritingReport(run, report, name);
    if (FileExists(run, name) && !AskYesNo(run, name + " Already Exists, OverWrite It?"))
      ShowFatalBox(run, name, {"already exists, overwrite refused"});
    files[k] = CreateTextWriter(run.host, name);
  }
}

void ShowCounts(RunState& run, int k, int section_lines) {
  Screen& screen = run.host.screen();
  GotoPos(run, Pos::kStatus, kCountColumn);
  screen.ClrEol();
  screen.Write(std::to_string(k));
  GotoPos(run, Pos::kStatus, kCountColumn, 1);
  screen.ClrEol();
  screen.Write(std::to_string(section_lines));
  run.host.Refresh();
}

// Reads up to and including the first page break, which must come within
// kMaxHeadingLines lines; reading past the end gives empty lines, so a
// report without a page break ends here too.
void SkipHeading(RunState& run, TextReader& report, const std::string& report_name) {
  std::string line;
  int lines = 0;
  while (!IsPageBreak(line)) {
    if (++lines > kMaxHeadingLines) ShowFatalBox(run, report_name);
    report.ReadLine(&line);
  }
}

// Drops the rest of a section marker's page, up to and including the page
// break, and reads the first line of the next listing into `line`. False
// when the report ends first.
bool StartNextListing(TextReader& report, std::string& line) {
  do {
    if (report.AtEnd()) return false;
    report.ReadLine(&line);
  } while (!IsPageBreak(line));
  if (report.AtEnd()) return false;
  report.ReadLine(&line);
  return true;
}

// Returns the width of the last count shown on the counting row.
size_t CopyListings(RunState& run, TextReader& report, LineFiles& files) {
  Screen& screen = run.host.screen();
  const int count = InputFileCount(run);
  int k = 1;
  int section_lines = 0;
  size_t shown_width = 0;
  std::string line;
  while (!report.AtEnd()) {
    report.ReadLine(&line);
    if (IsSectionMarker(line)) {
      if (++k > count) return shown_width;
      section_lines = 0;
      if (!StartNextListing(report, line)) return shown_width;
    }
    if (StripFormFeed(line)) {
      GotoPos(run, Pos::kStatus, 0, kMidLineRow - 1);
      screen.ClrEol();
      screen.Write("Removed FormFeed in mid line:" + std::to_string(section_lines));
      Beep(run);
    }
    files[k]->WriteLine(line);
    ++section_lines;
    if (k == 1) run.counters.expected_count = section_lines;
    ShowCounts(run, k, section_lines);
    shown_width = std::to_string(section_lines).size();
  }
  return shown_width;
}

}  // namespace

void SplitReport(RunState& run) {
  // With no numbered line file to copy into, the report is left alone.
  if (InputFileCount(run) < 1) return;
  Screen& screen = run.host.screen();
  const std::string report_name = run.base_name + run.settings.opts.input_ext;
  if (!FileExists(run, report_name)) {
    run.rerun = true;
    screen.WriteLn(report_name);
    if (!AskYesNo(run, " Does not Exist, Already split ?"))
      ShowFatalBox(run, report_name, {"does not exist, and not already split"});
    SwitchBreakOffForRun(run);
    return;
  }
  std::unique_ptr<TextReader> report = OpenTextReader(run.host, report_name);
  LineFiles files;
  CreateLineFiles(run, report_name, files);

  GotoPos(run, Pos::kStatus);
  screen.ClrEol();
  screen.WriteLn("Parsing File......");
  screen.ClrEol();
  screen.WriteLn("Counting record...");
  run.counters.expected_count = 0;
  SetErrorText(run, "Initial PageBreak missing");
  SkipHeading(run, *report, report_name);
  const size_t shown_width = CopyListings(run, *report, files);

  for (int k = 1; k <= InputFileCount(run); ++k) files[k]->Close();
  report->Close();
  if (int err = run.host.DeleteFile(report_name); err != kDosOk)
    EndWithIoError(err, "deleting " + report_name);
  // A count that reaches the "Used" column moves it right, one blank after
  // the count, instead of running into it.
  GotoPos(run, Pos::kStatus,
          std::max(kUsedColumn, kCountColumn + static_cast<int>(shown_width) + 1), 1);
  screen.ClrEol();
  screen.WriteLn(std::to_string(run.counters.expected_count) + " Used");
}

}  // namespace ferrule
