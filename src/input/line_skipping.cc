/*
 * Separates the records of a listing from its other lines by the kind ClassifyLine gives, and
 * keeps the tally the end-of-run report is built from. TakeListingLine counts each skipped line
 * and follows the current group line while records are read; ReportSkippedLines then reads on
 * through the files after the first and adds up the tallies. The tally lives in the run state, so
 * the reset has to come before the reading, and the report while the input files and the log are
 * still open.
 */
#include "input/line_skipping.h"

#include <array>

#include "core/run_console.h"
#include "input/record_reader.h"

namespace ferrule {

namespace {

// Rows 8 and 9 of the main window: below the counts the end of a run shows
// from row 5, above the log's notice on row 10.
constexpr int kReportRow = 3;
constexpr size_t kWindowWidth = 39;

std::string ListingName(const RunState& run, int k) {
  return InputFileCount(run) == 1 ? run.base_name + run.settings.opts.input_ext
                                  : run.base_name + "." + std::to_string(k);
}

// "3 group header, 2 blank": the kinds that occur, in their order; on the
// screen, whose window is 40 columns wide, "3 header, 2 blank".
std::string Kinds(const std::array<int32_t, kLineKindCount>& counts, bool short_names = false) {
  // Indexed by the value of LineKind, so the order must follow the enum. Entry 0 is never printed,
  // as the loop starts at 1.
  static constexpr std::string_view kShort[kLineKindCount] = {"record", "header", "end", "blank",
                                                              "other"};
  std::string text;
  for (int kind = 1; kind < kLineKindCount; ++kind) {
    if (counts[static_cast<size_t>(kind)] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(counts[static_cast<size_t>(kind)]) + " " +
            std::string(short_names ? kShort[kind] : LineKindName(static_cast<LineKind>(kind)));
  }
  return text;
}

int32_t Total(const std::array<int32_t, kLineKindCount>& counts) {
  int32_t total = 0;
  for (int kind = 1; kind < kLineKindCount; ++kind) total += counts[static_cast<size_t>(kind)];
  return total;
}

// Leaves the file at its end. Records met here are neither kept nor counted, but a header met here
// still replaces the group line.
void CountRestOf(RunState& run, int k) {
  TextReader* file = run.files.input[k].get();
  if (!file || !HasLinePatterns(run, k)) return;
  std::string line;
  while (!file->AtEnd()) {
    file->ReadLine(&line);
    (void)TakeListingLine(run, k, line);
  }
}

}  // namespace

bool TakeListingLine(RunState& run, int k, const std::string& line) {
  const LineKind kind = ClassifyLine(run.settings.line_patterns.listings[k], line);
  if (kind == LineKind::kRecord) return true;
  ListingLines& state = run.listing_lines;
  if (kind == LineKind::kHeader) {
    state.group_line[k] = line;
  } else if (kind == LineKind::kGroupEnd) {
    state.group_line[k].clear();
  }
  // Blank and other lines get here with the group line unchanged, so a group stays open across
  // them.
  ++state.skipped[k][static_cast<size_t>(kind)];
  return false;
}

// Counting the records reads file 1 through and then rewinds it. With TakeListingLine in that
// pass, each skipped line would be tallied twice.
bool IsRecordLine(const RunState& run, int k, const std::string& line) {
  return !HasLinePatterns(run, k) ||
         ClassifyLine(run.settings.line_patterns.listings[k], line) == LineKind::kRecord;
}

void ResetListingLines(RunState& run) { run.listing_lines = {}; }

void ReportSkippedLines(RunState& run) {
  if (!run.settings.line_patterns.on) return;
  const int count = InputFileCount(run);
  // Starts at 2 because the footer of file 1 has already been taken while looking for a next
  // record.
  for (int k = 2; k <= count; ++k) CountRestOf(run, k);
  std::array<int32_t, kLineKindCount> sums{};
  for (int k = 1; k <= count; ++k) {
    const auto& counts = run.listing_lines.skipped[static_cast<size_t>(k)];
    const int32_t total = Total(counts);
    if (total == 0) continue;
    for (size_t kind = 0; kind < sums.size(); ++kind) sums[kind] += counts[kind];
    if (run.files.log) {
      run.files.log->WriteLine(ListingName(run, k) + ": " + std::to_string(total) +
                               (total == 1 ? " line" : " lines") +
                               " not records: " + Kinds(counts));
      // Marks the log as used, so FinishLog keeps it even if these lines are all it holds.
      run.log_used = true;
    }
  }
  const int32_t total = Total(sums);
  if (total == 0) return;
  Screen& screen = run.host.screen();
  GotoPos(run, Pos::kMessage, 0, kReportRow);
  screen.ClrEol();
  screen.Write("Lines not records: " + std::to_string(total));
  GotoPos(run, Pos::kMessage, 0, kReportRow + 1);
  screen.ClrEol();
  // Four kinds with two-digit counts take 37 characters and fit; with three digits each they take
  // 41, more than the width given to Cut.
  screen.Write(Cut(Kinds(sums, /*short_names=*/true), kWindowWidth));
}

}  // namespace ferrule
