#include "fields/extract_fields.h"

#include <algorithm>

#include "core/text_ops.h"
#include "fields/conversions.h"
#include "fields/dates.h"

namespace ferrule {

namespace {

// Sets `value` (field `index`) to the field's text converted by its type,
// in the room the value already has, so a record's fields cost no
// allocation once the first records have sized them. Inlined into both
// loops of ExtractFields, as it was into the one loop before there were two.
[[gnu::always_inline]] inline void Convert(const HelpSettings& settings, CurrentRecord& record,
                                           bool four_digit_years, int32_t record_number,
                                           LogSink& log, std::string_view text, char type,
                                           int index, std::string& value) {
  switch (type) {
    case 'D': {
      int year = kNoDateYear;
      NormaliseDate(text, four_digit_years, record_number, log, value, &year);
      NoteDate(record, index, year, text.substr(0, kMaxFieldValue));
      break;
    }
    case 'H':
      if (FormatPhone(text, value) && index == settings.roles[kHPhone]) record.area_code = true;
      break;
    case 'M': ToMixedCase(text, value); break;
    case 'S': FormatNineDigits(text, value); break;
    case 'Z':
      // Entry 0 is never filled by the help file: a zip in first place has
      // no field before it.
      FormatZip(text, settings.rules[kRuleZP],
                index > 1 ? &record.values[static_cast<size_t>(index - 1)] : nullptr, value);
      break;
    case 'U': ToUpperCaseCp437(text, value); break;
    default: value.assign(text); break;
  }
  if (value.size() > kMaxFieldValue) value.resize(kMaxFieldValue);
}

// The loop of ExtractFields, made twice: a run without group fields pays
// nothing for them on the record path.
template <bool kGroups>
void ExtractEach(const HelpSettings& settings, bool four_digit_years,
                 const std::array<std::string, 4>& group_lines, CurrentRecord& record,
                 int32_t record_number, LogSink& log) {
  const int count = settings.opts.field_count;
  const int lines_read = settings.opts.input_file_count;
  record.unread_dates.clear();
  for (int i = 1; i <= count; ++i) {
    const FieldLayout& field = settings.fields[static_cast<size_t>(i)];
    record.date_years[static_cast<size_t>(i)] = kNoDateYear;
    if (field.line == 0) continue;
    std::string& value = record.values[static_cast<size_t>(i)];
    if (field.line > lines_read) {
      value.clear();
      continue;
    }
    // A group field is cut from its listing's last group header line.
    const std::string& line = kGroups && settings.line_patterns.group_field[static_cast<size_t>(i)]
                                  ? group_lines[field.line]
                                  : record.lines[field.line];
    std::string_view text =
        TrimView(SubTextView(line, std::max<int>(field.column, 1), field.length));
    Convert(settings, record, four_digit_years, record_number, log, text, field.type, i, value);
  }
}

}  // namespace

void ExtractFields(const HelpSettings& settings, bool four_digit_years,
                   const std::array<std::string, 4>& group_lines, CurrentRecord& record,
                   int32_t record_number, LogSink& log) {
  if (settings.line_patterns.on) {
    ExtractEach<true>(settings, four_digit_years, group_lines, record, record_number, log);
  } else {
    ExtractEach<false>(settings, four_digit_years, group_lines, record, record_number, log);
  }
}

}  // namespace ferrule
