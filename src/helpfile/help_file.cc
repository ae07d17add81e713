#include "helpfile/help_file.h"

#include <string>

#include "core/console.h"
#include "core/output_kinds.h"
#include "helpfile/help_lines.h"
#include "helpfile/line_section.h"
#include "helpfile/rule_codes.h"
#include "platform/dos_path.h"
#include "platform/program_end.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr std::string_view kOutputList = kOutputFormatList;
constexpr char kLightShade = '\xB0';  // the default blank fill, character 176
constexpr size_t kTitleWidth = 55;
constexpr size_t kOptionTextWidth = 20;
constexpr size_t kNameWidth = 40;
constexpr size_t kRuleLineWidth = 80;
constexpr int kMaxInputFiles = 3;
constexpr int kMaxPageHeadingLines = 255;

void Trace(HelpReading& r) {
  if (r.settings.opts.trace_pause) r.shown.TracePause();
}

bool IsTrue(std::string_view value) { return value == "TRUE"; }

// The place (from 1) where `ext` first occurs in `list`; 0 when it does not
// occur or is empty.
size_t PlaceIn(std::string_view ext, std::string_view list) {
  if (ext.empty()) return 0;
  size_t at = list.find(ext);
  return at == std::string_view::npos ? 0 : at + 1;
}

// What follows the 4-character value of a line, at most `width` characters.
std::string AfterValue(const std::string& line, size_t width = kMaxLineLength) {
  return line.size() > kMaxExt ? Cut(line.substr(kMaxExt), width) : std::string();
}

// A number the run must be able to hold, refused with `what` otherwise.
int NumberIn(HelpLines& lines, int low, int high, std::string_view what) {
  int n = lines.Number();
  if (n < low || n > high) RefuseHelpFile(lines.reading(), lines.number_line(), what);
  return n;
}

// An option line: its 4-character value, which also goes, behind a blank,
// on the current error text.
std::string OptionValue(HelpReading& r, const std::string& line) {
  std::string value = Cut(line, kMaxExt);
  SetErrorText(r.error, r.error.text + " " + Cut(value, 1));
  return value;
}

// The page heading count after the Break value: the first word of the
// rest of the line when it is a whole number up to kMaxPageHeadingLines,
// else 0. Any other text there was ignored before the count existed, and
// still is, so an older help file reads as it always did.
int PageHeadingLines(const std::string& line) {
  std::string rest = Trim(AfterValue(line));
  std::string word = rest.substr(0, rest.find(' '));
  if (word.empty() || word.size() > 3) return 0;
  for (char c : word)
    if (c < '0' || c > '9') return 0;
  int n = std::stoi(word);
  return n <= kMaxPageHeadingLines ? n : 0;
}

void ReadTitle(HelpLines& lines) {
  HelpReading& r = lines.reading();
  r.settings.opts.title = Cut(" " + Trim(lines.Text(kTitleWidth)) + " ", kTitleWidth);
  r.shown.Title(r.settings.opts.title);
}

void ReadOptions(HelpLines& lines) {
  HelpReading& r = lines.reading();
  Options& opts = r.settings.opts;
  std::string line = lines.Line();
  std::string value = OptionValue(r, line);
  opts.blanks = IsTrue(value);
  opts.trace_pause = !value.empty() && value[0] == 'D';
  if (opts.blanks) {
    // The fill text stands between two delimiters, as in "*".
    std::string fill = Trim(AfterValue(line, kOptionTextWidth));
    opts.blank_fill = fill.empty()      ? std::string(1, kLightShade)
                      : fill.size() < 2 ? std::string()
                                        : Cut(fill.substr(1, fill.size() - 2), kMaxExt);
  }
  Trace(r);
  bool* flags[] = {&opts.brk, &opts.dups, &opts.dups_in_log, &opts.use_index_file};
  for (bool* flag : flags) {
    std::string flag_line = lines.Line();
    *flag = IsTrue(OptionValue(r, flag_line));
    if (flag == &opts.brk) r.settings.page_heading_lines = PageHeadingLines(flag_line);
    Trace(r);
  }
}

void ReadInputExtension(HelpLines& lines) {
  HelpReading& r = lines.reading();
  std::string line = lines.Line();
  r.settings.opts.input_ext = Cut(line, kMaxExt);
  // The number after ".FRL" is read (and so must be there) but not used.
  if (r.settings.opts.input_ext == ".FRL") (void)lines.NumberFrom(AfterValue(line));
  Trace(r);
}

void ReadOutput(HelpLines& lines) {
  HelpReading& r = lines.reading();
  Options& opts = r.settings.opts;
  std::string line = lines.Line();
  opts.output_ext = Cut(line, kMaxExt);
  std::string options = Trim(AfterValue(line, kOptionTextWidth));
  Trace(r);
  // The workbook has no options; a build without it warns as for any
  // extension it does not know.
  if (kWorkbookBuilt && IsWorkbookExt(opts.output_ext)) return;
  switch (PlaceIn(opts.output_ext, kOutputList)) {
    case 1: opts.quote = '"'; break;
    case 5: ParseAscOptions(r, options); break;
    case 9: ParseMrgOptions(r, options); break;
    case 13:
      if (!opts.blanks) {
        r.shown.LtxWithoutBlanks();
        ShowFatalBox(r.error, r.help_name, {"fill blanks must be true for .LTX output", r.line});
      }
      break;
    default: r.shown.NoOutput(opts.output_ext); break;
  }
}

// The field and input file counts the run can hold; the settings take them
// only once they pass, so no stage ever meets a count outside them.
void CheckLimits(HelpReading& r, int field_count, int input_file_count) {
  if (field_count <= kMaxFields && input_file_count <= kMaxInputFiles) return;
  r.shown.TooMany(r.help_name);
  const bool fields = field_count > kMaxFields;
  throw ProgramEnd{11, "ferrule: " + std::string(r.help_name) + " line " + (fields ? "2" : "3") +
                           ": more than " + (fields ? "60 fields" : "3 input files")};
}

// Line, column, length and type letter of an entry block. A field's line
// names one of the three record lines; a key entry's line is never used,
// so it need only fit.
void ReadEntry(HelpLines& lines, FieldLayout& entry, bool is_field) {
  entry.line =
      static_cast<uint8_t>(is_field ? NumberIn(lines, 0, kMaxInputFiles, " Ln; (Line not 0 to 3)")
                                    : NumberIn(lines, 0, 255, " Ln; (Line not 0 to 255)"));
  entry.column = static_cast<uint8_t>(NumberIn(lines, 0, 255, " Ln; (Column not 0 to 255)"));
  entry.length = static_cast<uint8_t>(NumberIn(lines, 0, 255, " Ln; (Length not 0 to 255)"));
  entry.type = lines.Letter();
  Trace(lines.reading());
}

void ReadKeyEntries(HelpLines& lines) {
  HelpReading& r = lines.reading();
  for (int k = 1; k <= r.settings.opts.input_file_count; ++k) {
    r.shown.KeyName(lines.Text(kNameWidth));
    ReadEntry(lines, r.settings.keys[static_cast<size_t>(k)], /*is_field=*/false);
    lines.Skip();
  }
}

void ReadFieldEntries(HelpLines& lines, HelpFileNotes* notes) {
  HelpReading& r = lines.reading();
  for (int i = 1; i <= r.settings.opts.field_count; ++i) {
    std::string name = lines.Text(kNameWidth);
    if (notes) notes->field_names[static_cast<size_t>(i)] = name;
    if (!name.empty() && name[0] == '@') ParseFieldKeyword(r, name);
    r.settings.names[static_cast<size_t>(i)] = Trim(name);
    ReadEntry(lines, r.settings.fields[static_cast<size_t>(i)], /*is_field=*/true);
    if (notes)
      notes->field_separators[static_cast<size_t>(i)] = lines.Line();
    else
      lines.Skip();
  }
}

}  // namespace

void ReadHelpSettings(Platform& host, HelpReading& reading, HelpFileNotes* notes) {
  const std::string name(reading.help_name);
  if (!FileExists(host, reading.error, name, /*for_writing=*/false))
    ShowFatalBox(reading.error, name);
  reading.shown.Reading();

  reading.line = 0;
  HelpSettings& settings = reading.settings;
  HelpLines lines(reading, OpenTextReader(host, name));
  ReadTitle(lines);
  const int field_count = NumberIn(lines, 0, 32767, " Ln; (Field count below 0)");
  const int input_file_count = NumberIn(lines, 1, 32767, " Ln; (File count below 1)");
  ReadOptions(lines);
  settings.opts.index_count = NumberIn(lines, 0, 3, " Ln; (Index count not 0 to 3)");
  settings.opts.database_path = lines.Line();
  // Taken whole: a path cut to fit would name another database, a new and
  // empty one beside the one meant.
  if (settings.opts.use_index_file && TooLongForHost(settings.opts.database_path + ".DBT"))
    RefuseHelpFile(reading, reading.line, " Ln; (Database path too long)");
  Trace(reading);
  settings.index_key_field = {};
  ReadInputExtension(lines);
  ReadOutput(lines);
  CheckLimits(reading, field_count, input_file_count);
  settings.opts.field_count = field_count;
  settings.opts.input_file_count = input_file_count;
  lines.Skip();
  ReadKeyEntries(lines);
  ReadFieldEntries(lines, notes);
  std::string rule_line = lines.Text(kRuleLineWidth);
  if (notes) notes->rule_line = rule_line;
  Trace(reading);
  ParseRuleLine(settings, rule_line);
  ReadLineSection(lines);
  lines.Close();
}

}  // namespace ferrule
