#include "input/record_reader.h"

#include <algorithm>

#include "core/console.h"
#include "input/line_skipping.h"
#include "platform/cp437.h"

namespace ferrule {

namespace {

// Key k: its line cut at the key entry's column (0 counts as 1) for its
// length, at most a field value long. Assigned in place, so a record costs
// no allocation once the key has grown to its size.
void ComputeKey(const HelpSettings& settings, CurrentRecord& record, int k) {
  const std::string& line = record.lines[k];
  const FieldLayout& key = settings.keys[k];
  std::string& value = record.key_values[k];
  size_t start = key.column == 0 ? 0 : key.column - 1u;
  if (start >= line.size()) {
    value.clear();
    return;
  }
  value.assign(line, start, std::min<size_t>(key.length, kMaxValue));
}

[[noreturn]] void EndOutOfStep(ConsoleError& error, int32_t number, std::string_view text,
                               const std::string& name) {
  SetErrorText(error, text);
  error.number = number;
  const std::string what = Trim(text) + " at record " + std::to_string(number);
  ShowFatalBox(error, name, {what});
}

}  // namespace

int InputFileCount(const HelpSettings& settings) { return settings.opts.input_file_count; }

namespace {

// The notices of what code page 437 lacks, each once a run.
[[gnu::noinline]] void NoteLacking(RecordInput& in, const TextReader& file, int32_t number) {
  if (file.lacking() != 0 && !in.lacking_said)
    in.log.Line(LackingNotice(in.lacking_said, file, "record " + std::to_string(number)));
  if (file.kept() != 0 && in.letters_said && !*in.letters_said)
    in.log.Line(KeptLetterNotice(in.letters_said, file, "record " + std::to_string(number)));
}

// The next line of input file k as it stands in the file, form feeds
// handled; an empty line at its end, or when the file is not open. Inlined
// where a line is read without patterns, as the reading was before them.
[[gnu::always_inline]] inline void ReadFromFile(RecordInput& in, int32_t number, int k,
                                                std::string& line, ExtraLetters* letters) {
  if (in.files[k]) {
    TextReader& file = *in.files[k];
    file.ReadLine(&line, letters);
    // Logged where the record is: the log exists from the first record on.
    if (file.met_lacking()) NoteLacking(in, file, number);
  } else {
    line.clear();
  }
  if (in.settings.opts.brk && StripFormFeed(line))
    EndOutOfStep(in.error, number, " Form feed in Mid-Line",
                 std::string(in.base_name) + std::to_string(k));
}

// The same for the line patterns' reading, which must tell the end of the
// file from an empty line: false (and an empty line) when none is left.
// Inlined too: it runs for every line of a listing with patterns.
[[gnu::always_inline]] inline bool ReadFileLine(RecordInput& in, int32_t number, int k,
                                                std::string& line, ExtraLetters* letters) {
  if (!in.files[k] || in.files[k]->AtEnd()) {
    line.clear();
    return false;
  }
  ReadFromFile(in, number, k, line, letters);
  return true;
}

// A group header line outlives the record whose letters it was read with:
// it keeps their nearest letters.
inline void FoldGroupLine(ListingLines& listing, int k, const ExtraLetters& letters) {
  if (!letters.empty()) FoldExtraLetters(listing.group_line[static_cast<size_t>(k)], letters);
}

}  // namespace

void ReadInputLine(RecordInput& in, CurrentRecord& record, int32_t number, int k) {
  if (k < 1 || k > 3) return;
  std::string& line = record.lines[k];
  const LinePatterns& patterns = in.settings.line_patterns;
  if (!HasLinePatterns(patterns, k)) {
    ReadFromFile(in, number, k, line, &record.letters);
  } else if (k == 1 && in.listing.has_ahead) {
    line.swap(in.listing.ahead);
    in.listing.has_ahead = false;
    if (!in.listing.ahead_letters.empty()) {
      record.letters = in.listing.ahead_letters;
      in.listing.ahead_letters.clear();
    }
  } else {
    // Lines that are not records are taken out here, before the keys are
    // compared; the end of the file reads as an empty record line.
    while (ReadFileLine(in, number, k, line, &record.letters) &&
           !TakeListingLine(patterns, in.listing, k, line))
      FoldGroupLine(in.listing, k, record.letters);
  }
  ComputeKey(in.settings, record, k);
}

void ReadInInputCharset(OutputCharset charset, TextReader& reader) {
  switch (charset) {
    case OutputCharset::kUtf8: reader.ConvertWith(Utf8ToCp437); break;
    case OutputCharset::kLatin1: reader.ConvertWith(Latin1ToCp437); break;
    case OutputCharset::kCp437: break;
  }
}

std::string LackingNotice(bool& said, const TextReader& reader, std::string_view where) {
  if (said || reader.lacking() == 0) return {};
  said = true;
  return reader.name() + " " + std::string(where) +
         ": a character code page 437 lacks was read as " + std::string(1, kNotInCp437) +
         " (said once a run)";
}

std::string KeptLetterNotice(bool* said, const TextReader& reader, std::string_view where) {
  if (said == nullptr || *said || reader.kept() == 0) return {};
  *said = true;
  return reader.name() + " " + std::string(where) +
         ": a letter code page 437 lacks was read; code page 437 files and the database hold "
         "its nearest letter (said once a run)";
}

void ReadRecord(RecordInput& in, CurrentRecord& record, int32_t number, SkippedLines* skipped) {
  // The letters are the lines', and go with them: the record's reset may
  // come between its reading and its fields.
  record.letters.clear();
  int count = InputFileCount(in.settings);
  for (int k = 1; k <= count; ++k) ReadInputLine(in, record, number, k);
  for (int k = 2; k <= count; ++k) {
    if (record.key_values[k] == record.key_values[1]) continue;
    if (skipped) (*skipped)[static_cast<size_t>(k)] = {true, record.lines[k]};
    ReadInputLine(in, record, number, k);
    if (record.key_values[k] != record.key_values[1])
      EndOutOfStep(in.error, number, " Files OUT OF SYNC",
                   std::string(in.base_name) + ".1 & ." + std::to_string(k));
  }
}

void ResetRecord(int field_count, CurrentRecord& record) {
  for (int i = 1; i <= field_count; ++i) record.values[i].clear();
  record.write_record = true;
  record.area_code = false;
  record.send_to_dups = false;
}

bool InputAtEnd(RecordInput& in, int32_t last) {
  if (!HasLinePatterns(in.settings.line_patterns, 1)) return !in.files[1] || in.files[1]->AtEnd();
  // A footer after the last record is no record: file 1 is read ahead to
  // its next record line, which ReadInputLine then takes.
  ListingLines& state = in.listing;
  while (!state.has_ahead && ReadFileLine(in, last, 1, state.ahead, &state.ahead_letters)) {
    state.has_ahead = TakeListingLine(in.settings.line_patterns, state, 1, state.ahead);
    if (!state.has_ahead) FoldGroupLine(state, 1, state.ahead_letters);
  }
  return !state.has_ahead;
}

}  // namespace ferrule
