#include "output/record_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "output/cell_values.h"
#include "output/charset.h"
#include "output/output_format.h"
#include "output/value_shaping.h"
#include "output/workbook.h"

namespace ferrule {

namespace {

constexpr std::string_view kLtxGap = "   ";
// Room for a DIF record of 60 fields of kMaxValue characters: the record's
// start, then per cell "1,0" CR LF, the quoted value and CR LF.
constexpr size_t kDifBlockSize = 11 + kMaxFields * (5 + kMaxValue + 4);

// Fields 1 to the field count; a count outside 0 to 60 is held to that
// range so that the table is never read past its end.
int FieldsToWrite(const RunState& run) {
  return std::clamp(run.settings.opts.field_count, 0, kMaxFields);
}

// QuotedDoubling appended to `line`, without a text of its own.
void AppendQuotedDoubling(std::string& line, std::string_view value, char quote) {
  line.push_back(quote);
  // Whole runs between quotes at a time: most values hold none.
  for (size_t at; (at = value.find(quote)) != std::string_view::npos;) {
    line.append(value.data(), at + 1);
    line.push_back(quote);
    value.remove_prefix(at + 1);
  }
  line.append(value);
  line.push_back(quote);
}

}  // namespace

void EmitText(RunState& run, EmitMode mode, Target target, std::string_view text) {
  TextWriter* file = nullptr;
  switch (target) {
    case Target::kOutput: file = run.files.out.get(); break;
    case Target::kDuplicates: file = run.files.dup.get(); break;
    case Target::kNone: break;
  }
  if (!file) return;
  // Code page 437 is what the record holds: written as it is, no copy.
  std::string converted;
  if (run.choices.charset != OutputCharset::kCp437) {
    converted = ToOutputCharset(text, run.choices.charset);
    text = converted;
  }
  if (mode == EmitMode::kLine) {
    file->WriteLine(text);
  } else {
    file->Write(text);
  }
}

void WriteDifRecord(RunState& run, Target target, int32_t& counter) {
  // The record's cells are gathered and written at once: some 120 small
  // writes a record cost more than the conversions. The output charset maps
  // byte by byte, so the bytes are the same as writing line by line.
  std::array<char, kDifBlockSize> block;
  size_t used = 0;
  auto put = [&](std::string_view piece) {
    std::memcpy(block.data() + used, piece.data(), piece.size());
    used += piece.size();
  };
  // Values are at most kMaxValue long as the rules leave them; before a
  // longer one the block is written out, and the value goes on its own.
  auto put_value = [&](std::string_view text) {
    if (text.size() <= kMaxValue) return put(text);
    EmitText(run, EmitMode::kPiece, target, std::string_view(block.data(), used));
    used = 0;
    EmitText(run, EmitMode::kPiece, target, text);
  };
  put("-1,0\r\nBOT\r\n");
  const char quote = run.settings.opts.quote;
  for (int i = 1; i <= FieldsToWrite(run); ++i) {
    const bool text_field = IsTextField(run.settings.fields[i].type);
    const std::string_view value = run.record.values[i];
    // A quote inside a DIF string stays single: the importers take the
    // string up to its last quote, and would keep a doubled one doubled.
    NumericCell cell;
    if (!text_field) cell = ShapeNumericValue(value);
    const std::string_view text = text_field ? value : std::string_view(cell.text);
    // An empty number ("0," alone) stops one importer reading the file at
    // that cell, so an empty numeric field is an empty text cell.
    const std::string_view quoted(&quote, 1);
    if (text_field || text.empty() || cell.as_text) {
      put("1,0\r\n");
      put(quoted);
      put_value(text);
      put(quoted);
      put("\r\n");
    } else {
      put("0,");
      put_value(text);
      put("\r\nV\r\n");
    }
  }
  EmitText(run, EmitMode::kPiece, target, std::string_view(block.data(), used));
  ++counter;
}

void WriteAscRecord(RunState& run, Target target, int32_t& counter) {
  std::string& line = run.record.out_line;
  line.clear();
  for (int i = 1; i <= FieldsToWrite(run); ++i) {
    const std::string& value = run.record.values[i];
    if (i > 1) line.push_back(run.settings.opts.asc_separator);
    if (IsTextField(run.settings.fields[i].type)) {
      AppendQuotedDoubling(line, value, run.settings.opts.quote);
      continue;
    }
    NumericCell cell = ShapeNumericValue(value);
    if (cell.as_text) {
      AppendQuotedDoubling(line, cell.text, run.settings.opts.quote);
    } else {
      line += cell.text;
    }
  }
  EmitText(run, EmitMode::kLine, target, line);
  ++counter;
}

void WriteMrgRecord(RunState& run, Target target, int32_t& counter) {
  const Options& opts = run.settings.opts;
  std::string& line = run.record.out_line;
  line.clear();
  if (opts.mrg_leading) line += opts.mrg_separator;
  for (int i = 1; i <= FieldsToWrite(run); ++i) {
    std::string& value = run.record.values[i];
    RemoveSeparator(value, opts.mrg_separator, opts.mrg_replacement);
    if (opts.blanks) FillEmpty(value, IsTextField(run.settings.fields[i].type), opts.blank_fill);
    line += value;
    line += opts.mrg_separator;
  }
  EmitText(run, EmitMode::kLine, target, line);
  ++counter;
}

void WriteLtxRecord(RunState& run, Target target, int32_t& counter) {
  std::string& line = run.record.out_line;
  line.clear();
  for (int i = 1; i <= FieldsToWrite(run); ++i) {
    std::string& value = run.record.values[i];
    FoldSpaces(value);
    FillEmpty(value, IsTextField(run.settings.fields[i].type), run.settings.opts.blank_fill);
    line += value;
    line += kLtxGap;
  }
  EmitText(run, EmitMode::kLine, target, line);
  ++counter;
}

void WriteRecord(RunState& run) {
  if (!run.record.write_record) return;
  bool to_dups = run.record.send_to_dups && run.counters.dups_count >= 0;
  Target target = to_dups ? Target::kDuplicates : Target::kOutput;
  int32_t& counter = to_dups ? run.counters.dups_count : run.counters.records_out;
  switch (FormatOf(run.settings.opts.output_ext)) {
    case OutputFormat::kDif: WriteDifRecord(run, target, counter); break;
    case OutputFormat::kAsc: WriteAscRecord(run, target, counter); break;
    case OutputFormat::kMrg: WriteMrgRecord(run, target, counter); break;
    case OutputFormat::kLtx: WriteLtxRecord(run, target, counter); break;
    case OutputFormat::kXlsx:
      WriteWorkbookRecord(run, to_dups);
      ++counter;
      break;
    case OutputFormat::kNone: break;
  }
}

}  // namespace ferrule
