/*
 * Sorts a listing's lines into records and the rest, and reports the rest at the end of a run.
 * TakeListingLine is the single place where a skipped line is counted, both while records are read
 * and when ReportSkippedLines reads out files 2 and 3. The counts gather in ListingLines until
 * ResetListingLines empties them, so the reset belongs before the first read and the report after
 * the last.
 */
#include "input/line_skipping.h"

#include <array>

#include "core/console.h"
#include "input/record_reader.h"

namespace ferrule {

namespace {

// Rows 8 and 9 of the main window: below the counts the end of a run shows
// from row 5, above the log's notice on row 10.
constexpr int kReportRow = 3;
// One less than the window's 40 columns, so the cut text never fills the row.
constexpr size_t kWindowWidth = 39;

std::string ListingName(const RecordInput& in, int k) {
  return InputFileCount(in.settings) == 1 ? std::string(in.base_name) + in.settings.opts.input_ext
                                          : std::string(in.base_name) + "." + std::to_string(k);
}

// "3 group header, 2 blank": the kinds that occur, in their order; on the
// screen, whose window is 40 columns wide, "3 header, 2 blank".
std::string Kinds(const std::array<int32_t, kLineKindCount>& counts, bool short_names = false) {
  // Indexed by the value of LineKind, so the order here must follow that enum.
  static constexpr std::string_view kShort[kLineKindCount] = {"record", "header", "end", "blank",
                                                              "other"};
  std::string text;
  // Entry 0 stands for records, which are not listed.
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

// Reads file k to its end, so no record can be taken from it afterwards. It must run while the
// files are open: an empty pointer is passed over and its footer goes uncounted.
void CountRestOf(RecordInput& in, int k) {
  TextReader* file = in.files[k].get();
  if (!file || !HasLinePatterns(in.settings.line_patterns, k)) return;
  std::string line;
  while (!file->AtEnd()) {
    file->ReadLine(&line);
    (void)TakeListingLine(in.settings.line_patterns, in.listing, k, line);
  }
}

}  // namespace

bool TakeListingLine(const LinePatterns& patterns, ListingLines& state, int k,
                     const std::string& line) {
  const LineKind kind = ClassifyLine(patterns.listings[k], line);
  if (kind == LineKind::kRecord) return true;
  if (kind == LineKind::kHeader) {
    // Stays the group line over blank and other lines, until the next header replaces it or a
    // group end clears it.
    state.group_line[k] = line;
  } else if (kind == LineKind::kGroupEnd) {
    state.group_line[k].clear();
  }
  ++state.skipped[k][static_cast<size_t>(kind)];
  return false;
}

void ResetListingLines(ListingLines& lines) { lines = {}; }

void ReportSkippedLines(RecordInput& in, Screen& screen) {
  if (!in.settings.line_patterns.on) return;
  const int count = InputFileCount(in.settings);
  // File 1 is not read here, since InputAtEnd has already gone through its footer looking for
  // another record.
  for (int k = 2; k <= count; ++k) CountRestOf(in, k);
  std::array<int32_t, kLineKindCount> sums{};
  for (int k = 1; k <= count; ++k) {
    const auto& counts = in.listing.skipped[static_cast<size_t>(k)];
    const int32_t total = Total(counts);
    if (total == 0) continue;
    // Entry 0 may be added too: it stays zero, because TakeListingLine returns before counting a
    // record.
    for (size_t kind = 0; kind < sums.size(); ++kind) sums[kind] += counts[kind];
    in.log.Line(ListingName(in, k) + ": " + std::to_string(total) +
                (total == 1 ? " line" : " lines") + " not records: " + Kinds(counts));
  }
  const int32_t total = Total(sums);
  if (total == 0) return;
  GotoPos(screen, Pos::kMessage, 0, kReportRow);
  screen.ClrEol();
  screen.Write("Lines not records: " + std::to_string(total));
  GotoPos(screen, Pos::kMessage, 0, kReportRow + 1);
  screen.ClrEol();
  screen.Write(Cut(Kinds(sums, /*short_names=*/true), kWindowWidth));
}

}  // namespace ferrule
