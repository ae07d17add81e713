#include "input/record_reader.h"

#include <algorithm>

#include "core/run_console.h"
#include "input/line_skipping.h"
#include "platform/cp437.h"

namespace ferrule {

namespace {

constexpr char kFormFeed = '\f';

// Key k: its line cut at the key entry's column (0 counts as 1) for its
// length, at most a field value long. Assigned in place, so a record costs
// no allocation once the key has grown to its size.
void ComputeKey(RunState& run, int k) {
  const std::string& line = run.record.lines[k];
  const FieldLayout& key = run.settings.keys[k];
  std::string& value = run.record.key_values[k];
  size_t start = key.column == 0 ? 0 : key.column - 1u;
  if (start >= line.size()) {
    value.clear();
    return;
  }
  value.assign(line, start, std::min<size_t>(key.length, kMaxValue));
}

[[noreturn]] void EndOutOfStep(RunState& run, std::string_view text, const std::string& name) {
  SetErrorText(run, text);
  run.error.number = run.counters.records_in;
  const std::string what = Trim(text) + " at record " + std::to_string(run.counters.records_in);
  ShowFatalBox(run, name, {what});
}

}  // namespace

int InputFileCount(const RunState& run) { return run.settings.opts.input_file_count; }

bool StripFormFeed(std::string& line) {
  size_t at = line.find(kFormFeed);
  if (at == std::string::npos) return false;
  if (at == 0 || at + 1 == line.size()) {
    line.erase(at, 1);
    return false;
  }
  line[at] = ' ';
  line.insert(at, "\r\n");
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}

namespace {

// The next line of input file k as it stands in the file, form feeds
// handled; an empty line at its end, or when the file is not open. Inlined
// where a line is read without patterns, as the reading was before them.
[[gnu::always_inline]] inline void ReadFromFile(RunState& run, int k, std::string& line) {
  if (run.files.input[k]) {
    TextReader& file = *run.files.input[k];
    file.ReadLine(&line);
    if (file.lacking() != 0 && !run.lacking_logged && run.files.log) {
      // Logged where the record is: the log exists from the first record on.
      run.files.log->WriteLine(
          LackingNotice(run, file, "record " + std::to_string(run.counters.records_in)));
      run.log_used = true;
    }
  } else {
    line.clear();
  }
  if (run.settings.opts.brk && StripFormFeed(line))
    EndOutOfStep(run, " Form feed in Mid-Line", run.base_name + std::to_string(k));
}

// The same for the line patterns' reading, which must tell the end of the
// file from an empty line: false (and an empty line) when none is left.
bool ReadFileLine(RunState& run, int k, std::string& line) {
  if (!run.files.input[k] || run.files.input[k]->AtEnd()) {
    line.clear();
    return false;
  }
  ReadFromFile(run, k, line);
  return true;
}

}  // namespace

void ReadInputLine(RunState& run, int k) {
  if (k < 1 || k > 3) return;
  std::string& line = run.record.lines[k];
  if (!HasLinePatterns(run, k)) {
    ReadFromFile(run, k, line);
  } else if (k == 1 && run.listing_lines.has_ahead) {
    line.swap(run.listing_lines.ahead);
    run.listing_lines.has_ahead = false;
  } else {
    // Lines that are not records are taken out here, before the keys are
    // compared; the end of the file reads as an empty record line.
    while (ReadFileLine(run, k, line) && !TakeListingLine(run, k, line)) {
    }
  }
  ComputeKey(run, k);
}

void ReadInInputCharset(const RunState& run, TextReader& reader) {
  switch (run.choices.input_charset) {
    case OutputCharset::kUtf8: reader.ConvertWith(Utf8ToCp437); break;
    case OutputCharset::kLatin1: reader.ConvertWith(Latin1ToCp437); break;
    case OutputCharset::kCp437: break;
  }
}

std::string LackingNotice(RunState& run, const TextReader& reader, std::string_view where) {
  if (run.lacking_logged || reader.lacking() == 0) return {};
  run.lacking_logged = true;
  return reader.name() + " " + std::string(where) +
         ": a character code page 437 lacks was read as " + std::string(1, kNotInCp437) +
         " (said once a run)";
}

void ReadRecord(RunState& run, SkippedLines* skipped) {
  int count = InputFileCount(run);
  for (int k = 1; k <= count; ++k) ReadInputLine(run, k);
  for (int k = 2; k <= count; ++k) {
    if (run.record.key_values[k] == run.record.key_values[1]) continue;
    if (skipped) (*skipped)[static_cast<size_t>(k)] = {true, run.record.lines[k]};
    ReadInputLine(run, k);
    if (run.record.key_values[k] != run.record.key_values[1])
      EndOutOfStep(run, " Files OUT OF SYNC", run.base_name + ".1 & ." + std::to_string(k));
  }
}

void ResetRecord(int field_count, CurrentRecord& record) {
  for (int i = 1; i <= field_count; ++i) record.values[i].clear();
  record.write_record = true;
  record.area_code = false;
  record.send_to_dups = false;
}

bool InputAtEnd(RunState& run) {
  if (!HasLinePatterns(run, 1)) return !run.files.input[1] || run.files.input[1]->AtEnd();
  // A footer after the last record is no record: file 1 is read ahead to
  // its next record line, which ReadInputLine then takes.
  ListingLines& state = run.listing_lines;
  while (!state.has_ahead && ReadFileLine(run, 1, state.ahead))
    state.has_ahead = TakeListingLine(run, 1, state.ahead);
  return !state.has_ahead;
}

}  // namespace ferrule
