#include "driver/record_loop.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/record_batches.h"
#include "driver/run_console.h"

namespace ferrule {

namespace {

constexpr int kEscape = 27;
constexpr int kCtrlC = 3;

// Formatted into a fixed buffer: the line changes every record, and
// building it from strings cost allocations each time. Returns its length.
size_t ProgressLine(char* line, std::string_view label, std::string_view gap, size_t width,
                    const int32_t (&counts)[3]) {
  size_t n = label.size();
  std::memcpy(line, label.data(), n);
  for (size_t k = 0; k < 3; ++k) {
    if (k > 0) {
      std::memcpy(line + n, gap.data(), gap.size());
      n += gap.size();
    }
    char digits[16];
    const size_t len =
        static_cast<size_t>(std::to_chars(digits, digits + 16, counts[k]).ptr - digits);
    for (size_t pad = len; pad < width; ++pad) line[n++] = ' ';
    std::memcpy(line + n, digits, len);
    n += len;
  }
  return n;
}

}  // namespace

namespace {

void ShowProgress(RunState& run, const int32_t (&counts)[3]) {
  GotoPos(run, Pos::kStatus, 0, 2);
  Screen& screen = run.host.screen();
  // The row holds the line short of its last column, so that nothing
  // wraps onto the next row.
  const auto room = static_cast<size_t>(screen.WindowWidth() - 1);
  char line[80];
  size_t n = ProgressLine(line, "Processing Record : ", "  ", 3, counts);
  if (n > room) {
    // Numbers too wide for the usual form: single blanks between them, the
    // label shortened when even that is too wide, blanks up to the end of
    // the row over what a wider form left there.
    n = ProgressLine(line, "Processing Record : ", " ", 0, counts);
    if (n > room) n = ProgressLine(line, "Processing Record: ", " ", 0, counts);
    if (n > room) n = ProgressLine(line, "Record: ", " ", 0, counts);
    if (n > room) n = ProgressLine(line, "", " ", 0, counts);
    while (n < room) line[n++] = ' ';
  }
  screen.Write(std::string_view(line, std::min(n, room)));
}

}  // namespace

void ShowProgress(RunState& run) {
  const int32_t counts[] = {run.counters.records_in, run.counters.records_out,
                            run.counters.dups_count};
  ShowProgress(run, counts);
}

namespace {

// A key is waiting during the record loop: Escape or Ctrl+C offers to end
// the run; any other key is dropped.
void CheckUserAbort(RunState& run) {
  int key = run.host.ReadWaitingKey();
  if (key != kEscape && key != kCtrlC) return;
  GotoPos(run, Pos::kTime, 0, 1);
  run.host.screen().ClrEol();
  if (AskYesNo(run, "Are You Sure!!")) {
    run.error.number = run.counters.records_in;
    SetErrorText(run, " Program ended by user ");
    const std::string what =
        "ended by the user at record " + std::to_string(run.counters.records_in);
    ShowFatalBox(run, run.base_name, {what});
  }
  GotoPos(run, Pos::kTime, 0, 1);
  run.host.screen().ClrEol();
}

}  // namespace

void ShowDueScreen(RunState& run, DueScreen& due) {
  // A decision due is of the record the line shows, or of the one before.
  if (due.decision_due && due.decision_of < due.counts[0]) {
    due.decision_due = false;
    WriteDecisionRows(run.host.screen(), due.decision);
  }
  if (due.progress_due) {
    due.progress_due = false;
    ShowProgress(run, due.counts);
  }
  if (due.decision_due) {
    due.decision_due = false;
    WriteDecisionRows(run.host.screen(), due.decision);
  }
}

void EndOfRecord(RunState& run, DueScreen& due) {
  if ((due.progress_due || due.decision_due) && run.host.PaintDue()) ShowDueScreen(run, due);
  run.host.Refresh();
  if (run.host.KeyWaiting()) {
    ShowDueScreen(run, due);
    CheckUserAbort(run);
  }
  if (run.host.EndSignal()) ShowDueScreen(run, due);
  EndIfSignalled(run);
}

bool RecordsStandAlone(const HelpSettings& settings) {
  return std::all_of(settings.roles.begin(), settings.roles.end(), [&](int field) {
    return !InFieldTable(field) || field <= settings.opts.field_count;
  });
}

void RunRecords(RunState& run, UsedDatabase& db) {
  RecordPath path;
  if (run.settings.opts.use_index_file) path.db = &db;
  RunRecordBatches(run, path);
}

}  // namespace ferrule
