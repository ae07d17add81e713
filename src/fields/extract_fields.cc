#include "fields/extract_fields.h"

#include <algorithm>

#include "core/console.h"
#include "core/text_ops.h"
#include "fields/conversions.h"
#include "fields/dates.h"

namespace ferrule {

namespace {

constexpr int kMaxRecordLine = 3;

// Sets `value` to the field's text converted by its type, in the room the
// value already has, so a record's fields cost no allocation once the first
// records have sized them. Inlined into both loops of ExtractFields, as it
// was into the one loop before there were two.
[[gnu::always_inline]] inline void Convert(RunState& run, std::string_view text, char type,
                                           int index, std::string& value) {
  switch (type) {
    case 'D': NormaliseDate(run, text, value); break;
    case 'H': FormatPhone(run, text, index, value); break;
    case 'M': ToMixedCase(text, value); break;
    case 'S': FormatNineDigits(text, value); break;
    case 'Z': FormatZip(run, text, index, value); break;
    case 'U': ToUpperCaseCp437(text, value); break;
    default: value.assign(text); break;
  }
  if (value.size() > kMaxFieldValue) value.resize(kMaxFieldValue);
}

// The loop of ExtractFields, made twice: a run without group fields pays
// nothing for them on the record path.
template <bool kGroups>
void ExtractEach(RunState& run, int count, int lines_read) {
  for (int i = 1; i <= count; ++i) {
    const FieldLayout& field = run.settings.fields[static_cast<size_t>(i)];
    if (field.line == 0) continue;
    std::string& value = run.record.values[static_cast<size_t>(i)];
    if (field.line > lines_read) {
      value.clear();
      continue;
    }
    // A group field is cut from its listing's last group header line.
    const std::string& line =
        kGroups && run.settings.line_patterns.group_field[static_cast<size_t>(i)]
            ? run.listing_lines.group_line[field.line]
            : run.record.lines[field.line];
    std::string_view text =
        TrimView(SubTextView(line, std::max<int>(field.column, 1), field.length));
    Convert(run, text, field.type, i, value);
  }
}

}  // namespace

void ExtractFields(RunState& run) {
  int count = std::min(run.settings.opts.field_count, kMaxFields);
  int lines_read = std::min(run.settings.opts.input_file_count, kMaxRecordLine);
  if (run.settings.line_patterns.on) {
    ExtractEach<true>(run, count, lines_read);
  } else {
    ExtractEach<false>(run, count, lines_read);
  }
}

}  // namespace ferrule
