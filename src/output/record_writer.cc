#include "output/record_writer.h"

#include <algorithm>
#include <string>

#include "output/cell_values.h"
#include "output/charset.h"
#include "output/output_format.h"
#include "output/value_shaping.h"

namespace ferrule {

namespace {

constexpr std::string_view kLtxGap = "   ";

// Fields 1 to the field count; a count outside 0 to 60 is held to that
// range so that the table is never read past its end.
int FieldsToWrite(const RunState& run) { return std::clamp(run.settings.opts.field_count, 0, kMaxFields); }

std::string Quoted(const RunState& run, std::string_view value) {
  std::string text(1, run.settings.opts.quote);
  text.append(value);
  text.push_back(run.settings.opts.quote);
  return text;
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
  std::string bytes = ToOutputCharset(text, run.choices.charset);
  if (mode == EmitMode::kLine) {
    file->WriteLine(bytes);
  } else {
    file->Write(bytes);
  }
}

void WriteDifRecord(RunState& run, Target target, int32_t& counter) {
  EmitText(run, EmitMode::kLine, target, "-1,0");
  EmitText(run, EmitMode::kLine, target, "BOT");
  for (int i = 1; i <= FieldsToWrite(run); ++i) {
    const FieldLayout& field = run.settings.fields[i];
    const std::string& value = run.record.values[i];
    // A quote inside a DIF string stays single: the importers take the
    // string up to its last quote, and would keep a doubled one doubled.
    NumericCell cell =
        IsTextField(field.type) ? NumericCell{true, value} : ShapeNumericValue(value);
    // An empty number ("0," alone) stops one importer reading the file at
    // that cell, so an empty numeric field is an empty text cell.
    if (cell.text.empty()) cell.as_text = true;
    if (cell.as_text) {
      EmitText(run, EmitMode::kLine, target, "1,0");
      EmitText(run, EmitMode::kLine, target, Quoted(run, cell.text));
    } else {
      EmitText(run, EmitMode::kLine, target, "0," + cell.text);
      EmitText(run, EmitMode::kLine, target, "V");
    }
  }
  ++counter;
}

void WriteAscRecord(RunState& run, Target target, int32_t& counter) {
  std::string line;
  for (int i = 1; i <= FieldsToWrite(run); ++i) {
    const std::string& value = run.record.values[i];
    if (i > 1) line.push_back(run.settings.opts.asc_separator);
    NumericCell cell = IsTextField(run.settings.fields[i].type) ? NumericCell{true, value}
                                                                : ShapeNumericValue(value);
    line += cell.as_text ? QuotedDoubling(cell.text, run.settings.opts.quote) : cell.text;
  }
  EmitText(run, EmitMode::kLine, target, line);
  ++counter;
}

void WriteMrgRecord(RunState& run, Target target, int32_t& counter) {
  const Options& opts = run.settings.opts;
  std::string line;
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
  std::string line;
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
    case OutputFormat::kNone: break;
  }
}

}  // namespace ferrule
