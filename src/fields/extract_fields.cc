#include "fields/extract_fields.h"

#include <algorithm>

#include "core/console.h"
#include "fields/conversions.h"
#include "fields/dates.h"
#include "core/text_ops.h"

namespace ferrule {

namespace {

constexpr int kMaxRecordLine = 3;

std::string Convert(RunState& run, const std::string& value, char type, int index) {
  switch (type) {
    case 'D': return NormaliseDate(run, value);
    case 'H': return FormatPhone(run, value, index);
    case 'M': return ToMixedCase(value);
    case 'S': return FormatNineDigits(value);
    case 'U': return ToUpperCase(value);
    case 'Z': return FormatZip(run, value, index);
    default: return value;
  }
}

}  // namespace

void ExtractFields(RunState& run) {
  int count = std::min(run.settings.opts.field_count, kMaxFields);
  int lines_read = std::min(run.settings.opts.input_file_count, kMaxRecordLine);
  for (int i = 1; i <= count; ++i) {
    const FieldLayout& field = run.settings.fields[static_cast<size_t>(i)];
    if (field.line == 0) continue;
    std::string& value = run.record.values[static_cast<size_t>(i)];
    if (field.line > lines_read) {
      value.clear();
      continue;
    }
    const std::string& line = run.record.lines[field.line];
    value = Cut(Trim(SubText(line, std::max<int>(field.column, 1), field.length)), kMaxValue);
    value = Cut(Convert(run, value, field.type, i), kMaxValue);
  }
}

}  // namespace ferrule
