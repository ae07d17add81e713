#include "fields/extract_fields.h"

#include <algorithm>

#include "core/text_ops.h"
#include "fields/conversions.h"
#include "fields/dates.h"

namespace ferrule {

namespace {

// A letter code page 437 lacks goes through the case rule `convert` as its
// nearest letter would: where the rule changes that letter's case, the
// value takes the letter of the other case (ú for Ú, which code page 437
// holds; one it lacks too by its own stand-in byte). The case rules keep
// every character in its place, so the value's positions are the text's
// (a zip taken from its end, or the cut to a value's length, leaves it
// shorter).
template <typename Rule>
void CaseExtraLetters(std::string_view text, Rule convert, ExtraLetters& letters,
                      std::string& value) {
  if (value.size() > text.size()) return;
  std::string probe(text);
  for (char& ch : probe)
    if (const char32_t letter = LetterOf(ch, letters); letter != 0) ch = NearestCp437Letter(letter);
  std::string cased;
  convert(probe, cased);
  if (cased.size() != probe.size()) return;
  for (size_t i = 0; i < value.size(); ++i) {
    const char32_t letter = LetterOf(text[i], letters);
    if (letter == 0 || cased[i] == probe[i]) continue;
    const char32_t other = OtherCaseLetter(letter);
    if (other == 0) continue;
    const int byte = Cp437ByteOf(other);
    const char stand_in = byte >= 0 ? static_cast<char>(byte) : StandInFor(other, letters, text);
    // With every stand-in taken, the nearest letter in its new case.
    value[i] = stand_in != 0 ? stand_in : cased[i];
  }
}

// Sets `value` (field `index`) to the field's text converted by its type,
// in the room the value already has, so a record's fields cost no
// allocation once the first records have sized them. Inlined into both
// loops of ExtractFields, as it was into the one loop before there were two.
[[gnu::always_inline]] inline void Convert(const HelpSettings& settings, CurrentRecord& record,
                                           bool four_digit_years, std::string_view area_code,
                                           int32_t record_number, LogSink& log,
                                           std::string_view text, char type, int index,
                                           std::string& value) {
  switch (type) {
    case 'D': {
      int year = kNoDateYear;
      NormaliseDate(text, four_digit_years, record_number, log, value, &year);
      NoteDate(record, index, year, text.substr(0, kMaxFieldValue));
      break;
    }
    case 'H':
      if (FormatPhone(text, value, area_code) && index == settings.roles[kHPhone])
        record.area_code = true;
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

// The text field `i` is cut from, as ExtractEach cuts it.
std::string_view FieldText(const HelpSettings& settings,
                           const std::array<std::string, 4>& group_lines,
                           const CurrentRecord& record, int i) {
  const FieldLayout& field = settings.fields[static_cast<size_t>(i)];
  const std::string& line =
      settings.line_patterns.on && settings.line_patterns.group_field[static_cast<size_t>(i)]
          ? group_lines[field.line]
          : record.lines[field.line];
  return TrimView(SubTextView(line, std::max<int>(field.column, 1), field.length));
}

// The case rules' work on the letters code page 437 lacks, once the fields
// are converted: only a record that holds such letters pays for it.
[[gnu::noinline]] void CaseExtraLettersOfFields(const HelpSettings& settings,
                                                const std::array<std::string, 4>& group_lines,
                                                CurrentRecord& record) {
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const FieldLayout& field = settings.fields[static_cast<size_t>(i)];
    if ((field.type != 'M' && field.type != 'U') || field.line == 0 ||
        field.line > settings.opts.input_file_count)
      continue;
    std::string& value = record.values[static_cast<size_t>(i)];
    const std::string_view text = FieldText(settings, group_lines, record, i);
    if (field.type == 'M') {
      CaseExtraLetters(
          text, [](std::string_view t, std::string& out) { ToMixedCase(t, out); }, record.letters,
          value);
    } else {
      CaseExtraLetters(text, ToUpperCaseCp437, record.letters, value);
    }
  }
}

// The loop of ExtractFields, made twice: a run without group fields pays
// nothing for them on the record path.
template <bool kGroups>
[[gnu::always_inline]] inline void ExtractEach(const HelpSettings& settings, bool four_digit_years,
                                               std::string_view area_code,
                                               const std::array<std::string, 4>& group_lines,
                                               CurrentRecord& record, int32_t record_number,
                                               LogSink& log) {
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
    Convert(settings, record, four_digit_years, area_code, record_number, log, text, field.type, i,
            value);
  }
}

// ExtractFields for a record that holds letters code page 437 lacks, away
// from the path of every other record. The log is code page 437: a value
// logged holds their nearest letters.
[[gnu::noinline]] void ExtractWithLetters(const HelpSettings& settings, bool four_digit_years,
                                          std::string_view area_code,
                                          const std::array<std::string, 4>& group_lines,
                                          CurrentRecord& record, int32_t record_number,
                                          LogSink& log) {
  FoldedLettersLog folded(log, record.letters);
  if (settings.line_patterns.on) {
    ExtractEach<true>(settings, four_digit_years, area_code, group_lines, record, record_number,
                      folded);
  } else {
    ExtractEach<false>(settings, four_digit_years, area_code, group_lines, record, record_number,
                       folded);
  }
  CaseExtraLettersOfFields(settings, group_lines, record);
}

}  // namespace

void ExtractFields(const HelpSettings& settings, bool four_digit_years, std::string_view area_code,
                   const std::array<std::string, 4>& group_lines, CurrentRecord& record,
                   int32_t record_number, LogSink& log) {
  if (!record.letters.empty())
    return ExtractWithLetters(settings, four_digit_years, area_code, group_lines, record,
                              record_number, log);
  if (settings.line_patterns.on) {
    ExtractEach<true>(settings, four_digit_years, area_code, group_lines, record, record_number,
                      log);
  } else {
    ExtractEach<false>(settings, four_digit_years, area_code, group_lines, record, record_number,
                       log);
  }
}

}  // namespace ferrule
