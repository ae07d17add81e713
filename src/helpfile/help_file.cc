#include "helpfile/help_file.h"

#include <string>

#include "core/output_kinds.h"
#include "core/run_console.h"
#include "helpfile/confirm_screen.h"
#include "helpfile/file_names.h"
#include "helpfile/help_lines.h"
#include "helpfile/line_section.h"
#include "helpfile/rule_codes.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

constexpr std::string_view kOutputList = ".DIF.ASC.MRG.LTX";
constexpr char kLightShade = '\xB0';  // the default blank fill, character 176
constexpr size_t kTitleWidth = 55;
constexpr size_t kOptionTextWidth = 20;
constexpr size_t kNameWidth = 40;
constexpr size_t kRuleLineWidth = 80;
constexpr int kMaxInputFiles = 3;
constexpr int kTracePauseMs = 80;
constexpr int kWarningPauseMs = 2000;
constexpr int kMaxPageHeadingLines = 255;

void Trace(RunState& run) {
  if (run.settings.opts.trace_pause) run.host.Pause(kTracePauseMs);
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
int NumberIn(RunState& run, HelpLines& lines, int low, int high, std::string_view what) {
  int n = lines.Number();
  if (n < low || n > high) RefuseHelpFile(run, lines.number_line(), what);
  return n;
}

// An option line: its 4-character value, which also goes, behind a blank,
// on the current error text.
std::string OptionValue(RunState& run, const std::string& line) {
  std::string value = Cut(line, kMaxExt);
  SetErrorText(run, run.error.text + " " + Cut(value, 1));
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

void ReadTitle(RunState& run, HelpLines& lines) {
  WritableSettings(run).opts.title = Cut(" " + Trim(lines.Text(kTitleWidth)) + " ", kTitleWidth);
  DrawTitleBand(run);
}

void ReadOptions(RunState& run, HelpLines& lines) {
  Options& opts = WritableSettings(run).opts;
  std::string line = lines.Line();
  std::string value = OptionValue(run, line);
  opts.blanks = IsTrue(value);
  opts.trace_pause = !value.empty() && value[0] == 'D';
  if (opts.blanks) {
    // The fill text stands between two delimiters, as in "*".
    std::string fill = Trim(AfterValue(line, kOptionTextWidth));
    opts.blank_fill = fill.empty()      ? std::string(1, kLightShade)
                      : fill.size() < 2 ? std::string()
                                        : Cut(fill.substr(1, fill.size() - 2), kMaxExt);
  }
  Trace(run);
  bool* flags[] = {&opts.brk, &opts.dups, &opts.dups_in_log, &opts.use_index_file};
  for (bool* flag : flags) {
    std::string flag_line = lines.Line();
    *flag = IsTrue(OptionValue(run, flag_line));
    if (flag == &opts.brk) WritableSettings(run).page_heading_lines = PageHeadingLines(flag_line);
    Trace(run);
  }
}

void ReadInputExtension(RunState& run, HelpLines& lines) {
  std::string line = lines.Line();
  WritableSettings(run).opts.input_ext = Cut(line, kMaxExt);
  // The number after ".FRL" is read (and so must be there) but not used.
  if (run.settings.opts.input_ext == ".FRL") (void)lines.NumberFrom(AfterValue(line));
  Trace(run);
}

void WarnNoOutput(RunState& run) {
  Screen& screen = run.host.screen();
  GotoPos(run, Pos::kNotice);
  Beep(run);
  screen.ClrEol();
  screen.SetTextAttr(kAttrWarning);
  screen.Write("WARNING: NO OUTPUT ");
  screen.SetTextAttr(kAttrNormal);
  screen.WriteLn("with " + run.settings.opts.output_ext);
  screen.ClrEol();
  screen.WriteLn(std::string("Only: ") + std::string(kOutputList));
  run.host.Pause(kWarningPauseMs);
}

void RefuseLtxWithoutBlanks(RunState& run) {
  Screen& screen = run.host.screen();
  GotoPos(run, Pos::kNotice);
  screen.WriteLn("Fill blanks must be true");
  screen.ClrEol();
  screen.Write("   for .LTX output");
  screen.ClrEol();
  ShowFatalBox(run, run.help_name, {"fill blanks must be true for .LTX output", run.help_line});
}

void ReadOutput(RunState& run, HelpLines& lines) {
  std::string line = lines.Line();
  WritableSettings(run).opts.output_ext = Cut(line, kMaxExt);
  std::string options = Trim(AfterValue(line, kOptionTextWidth));
  Trace(run);
  // The workbook has no options; a build without it warns as for any
  // extension it does not know.
  if (kWorkbookBuilt && IsWorkbookExt(run.settings.opts.output_ext)) return;
  switch (PlaceIn(run.settings.opts.output_ext, kOutputList)) {
    case 1: WritableSettings(run).opts.quote = '"'; break;
    case 5: ParseAscOptions(run, options); break;
    case 9: ParseMrgOptions(run, options); break;
    case 13:
      if (!run.settings.opts.blanks) RefuseLtxWithoutBlanks(run);
      break;
    default: WarnNoOutput(run); break;
  }
}

// The field and input file counts the run can hold; the settings take them
// only once they pass, so no stage ever meets a count outside them.
void CheckLimits(RunState& run, int field_count, int input_file_count) {
  if (field_count <= kMaxFields && input_file_count <= kMaxInputFiles) return;
  Beep(run);
  run.host.screen().WriteLn("Fatal Error, Too many fields or " + run.help_name);
  run.host.screen().WriteLn("is improperly formatted.");
  const bool fields = field_count > kMaxFields;
  throw ProgramEnd{11, "ferrule: " + run.help_name + " line " + (fields ? "2" : "3") +
                           ": more than " + (fields ? "60 fields" : "3 input files")};
}

// Line, column, length and type letter of an entry block. A field's line
// names one of the three record lines; a key entry's line is never used,
// so it need only fit.
void ReadEntry(RunState& run, HelpLines& lines, FieldLayout& entry, bool is_field) {
  entry.line = static_cast<uint8_t>(
      is_field ? NumberIn(run, lines, 0, kMaxInputFiles, " Ln; (Line not 0 to 3)")
               : NumberIn(run, lines, 0, 255, " Ln; (Line not 0 to 255)"));
  entry.column = static_cast<uint8_t>(NumberIn(run, lines, 0, 255, " Ln; (Column not 0 to 255)"));
  entry.length = static_cast<uint8_t>(NumberIn(run, lines, 0, 255, " Ln; (Length not 0 to 255)"));
  entry.type = lines.Letter();
  Trace(run);
}

void ReadKeyEntries(RunState& run, HelpLines& lines) {
  for (int k = 1; k <= run.settings.opts.input_file_count; ++k) {
    std::string name = lines.Text(kNameWidth);
    GotoPos(run, Pos::kMessage);
    run.host.screen().ClrEol();
    run.host.screen().Write(name);
    ReadEntry(run, lines, WritableSettings(run).keys[static_cast<size_t>(k)], /*is_field=*/false);
    run.record.key_values[static_cast<size_t>(k)].clear();
    lines.Skip();
  }
}

void ReadFieldEntries(RunState& run, HelpLines& lines, HelpFileNotes* notes) {
  for (int i = 1; i <= run.settings.opts.field_count; ++i) {
    std::string name = lines.Text(kNameWidth);
    if (notes) notes->field_names[static_cast<size_t>(i)] = name;
    if (!name.empty() && name[0] == '@') ParseFieldKeyword(run, name);
    WritableSettings(run).names[static_cast<size_t>(i)] = Trim(name);
    ReadEntry(run, lines, WritableSettings(run).fields[static_cast<size_t>(i)], /*is_field=*/true);
    run.record.values[static_cast<size_t>(i)].clear();
    lines.Skip();
  }
}

}  // namespace

void ReadHelpSettings(RunState& run, HelpFileNotes* notes) {
  Screen& screen = run.host.screen();
  screen.SetTextAttr(kAttrNormal);
  DetermineHelpFileName(run);
  if (!FileExists(run, run.help_name, /*for_writing=*/false)) ShowFatalBox(run, run.help_name);
  GotoPos(run, Pos::kStatus);
  screen.ClrEol();
  screen.Write("Reading Help file Ln..:");

  run.help_line = 0;
  HelpSettings& settings = WritableSettings(run);
  HelpLines lines(run, OpenTextReader(run.host, run.help_name));
  ReadTitle(run, lines);
  const int field_count = NumberIn(run, lines, 0, 32767, " Ln; (Field count below 0)");
  const int input_file_count = NumberIn(run, lines, 1, 32767, " Ln; (File count below 1)");
  ReadOptions(run, lines);
  settings.opts.index_count = NumberIn(run, lines, 0, 3, " Ln; (Index count not 0 to 3)");
  settings.opts.database_path = lines.Text(kMaxFileName);
  Trace(run);
  settings.index_key_field = {};
  ReadInputExtension(run, lines);
  ReadOutput(run, lines);
  CheckLimits(run, field_count, input_file_count);
  settings.opts.field_count = field_count;
  settings.opts.input_file_count = input_file_count;
  lines.Skip();
  ReadKeyEntries(run, lines);
  ReadFieldEntries(run, lines, notes);
  std::string rule_line = lines.Text(kRuleLineWidth);
  if (notes) notes->rule_line = rule_line;
  Trace(run);
  ParseRuleLine(run, rule_line);
  ReadLineSection(run, lines);
  lines.Close();
}

void ReadHelpFile(RunState& run) {
  ReadHelpSettings(run);
  DetermineBaseName(run);
  ConfirmHelpFile(run);
}

}  // namespace ferrule
