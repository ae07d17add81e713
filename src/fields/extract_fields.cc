#include "fields/extract_fields.h"

#include <algorithm>

#include "core/console.h"
#include "core/text_ops.h"
#include "fields/conversions.h"
#include "fields/dates.h"

namespace ferrule {

namespace {

// Sets `value` to the field's text converted by its type, in the room the
// value already has, so a record's fields cost no allocation once the first
// records have sized them.
void Convert(RunState& run, std::string_view text, char type, int index, std::string& value) {
  switch (type) {
    case 'D': NormaliseDate(run, text, value); break;
    case 'H': FormatPhone(run, text, index, value); break;
    case 'M': ToMixedCase(text, value); break;
    case 'S': FormatNineDigits(text, value); break;
    case 'Z': FormatZip(run, text, index, value); break;
    case 'U':
      value.assign(text);
      UpperCaseInPlace(value);
      break;
    default: value.assign(text); break;
  }
  if (value.size() > kMaxValue) value.resize(kMaxValue);
}

}  // namespace

void ExtractFields(RunState& run) {
  const int count = run.settings.opts.field_count;
  const int lines_read = run.settings.opts.input_file_count;
  for (int i = 1; i <= count; ++i) {
    const FieldLayout& field = run.settings.fields[static_cast<size_t>(i)];
    if (field.line == 0) continue;
    std::string& value = run.record.values[static_cast<size_t>(i)];
    if (field.line > lines_read) {
      value.clear();
      continue;
    }
    const std::string& line = run.record.lines[field.line];
    std::string_view text =
        TrimView(SubTextView(line, std::max<int>(field.column, 1), field.length));
    Convert(run, text.substr(0, kMaxValue), field.type, i, value);
  }
}

}  // namespace ferrule
