/*
 * Reads a help file the way a run does and turns the result into a text report with warnings.
 * CheckHelpFile first fills the settings and the notes; a refusal there arrives as a ProgramEnd
 * and ends the check with the run's code and no report. After that the helpers share two sinks:
 * settings are described on one stream, and doubts are added to one list of warnings. The list is
 * printed last, behind the whole description, and whether it is empty decides the exit code.
 * InputLines measures the input files only when a base name is given.
 */
#include "helpfile/help_check.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "core/console.h"
#include "core/output_kinds.h"
#include "helpfile/confirm_screen.h"
#include "helpfile/each_line.h"
#include "helpfile/file_names.h"
#include "helpfile/help_file.h"
#include "helpfile/help_mistakes.h"
#include "helpfile/line_check.h"
#include "helpfile/rule_codes.h"
#include "platform/cp437.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

// The roles' keywords, in the order of the Role enumeration.
constexpr std::array<std::string_view, kRoleCount> kRoleNames = {
    "Cusid", "Fname", "Lname", "Dear",  "StrAdr", "HPhone", "SlsPer", "Team",
    "Mod#",  "Vin#",  "Deal#", "Vehic", "Titl",   "Src",    "ODate",  "ZPcode"};

// What a rule's code needs of the field roles, in the order of RuleCode.
constexpr std::array<std::string_view, kRuleCount> kRuleNeeds = {"needs Fname and Lname",
                                                                 "needs StrAdr",
                                                                 "needs Cusid, StrAdr and Lname",
                                                                 "needs Titl",
                                                                 "needs Src",
                                                                 "needs ODate",
                                                                 "needs Dear",
                                                                 "needs Dear",
                                                                 "needs SlsPer",
                                                                 "switches nothing on",
                                                                 "needs Mod# at field 3 or later",
                                                                 "switches nothing on",
                                                                 "needs Fname and Lname",
                                                                 ""};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string RightAlignedText(int n, size_t width) {
  std::string text = std::to_string(n);
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Goes by the numbers in the settings, not by the field's own name: when field 2 is named "@Fname
// 5", Fname appears beside field 5. Roles not set hold 0, so this must be asked for fields from 1
// up, or it would list the unset roles.
std::string RolesOf(const HelpSettings& settings, int field) {
  std::string roles;
  auto add = [&roles](std::string_view name) {
    if (!roles.empty()) roles += ", ";
    roles += name;
  };
  for (int r = 0; r < kRoleCount; ++r)
    if (settings.roles[static_cast<size_t>(r)] == field) add(kRoleNames[static_cast<size_t>(r)]);
  // Starts at 1, since key 0 is a slot no index uses. Field 2 named "@Fname 2|1" gets "Fname, IDX
  // 1".
  for (int k = 1; k <= 3; ++k)
    if (settings.index_key_field[static_cast<size_t>(k)] == field) add("IDX " + std::to_string(k));
  return roles;
}

void FieldTable(const HelpSettings& settings, const HelpFileNotes& notes, std::ostream& out) {
  out << "Fields: " << settings.opts.field_count
      << "  (no  name  line  column  length  effective  type  role)\n";
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const FieldLayout& f = settings.fields[static_cast<size_t>(i)];
    out << RightAlignedText(i, 4) << "  " << Padded(notes.field_names[static_cast<size_t>(i)], 24)
        << RightAlignedText(f.line, 3) << RightAlignedText(f.column, 5)
        << RightAlignedText(f.length, 5) << RightAlignedText(EffectiveLength(f), 7) << "  "
        << f.type;
    std::string roles = RolesOf(settings, i);
    if (!roles.empty()) out << "  " << roles;
    out << "\n";
  }
}

// Compares two sources: the settings hold the rules that came on, the notes hold the rule line as
// it was written. A known code that stands on the line but is not on in the settings is listed
// with what it needs, so MO without a Mod# field shows up as asked for but off.
void Rules(const HelpSettings& settings, const HelpFileNotes& notes, std::ostream& out,
           std::vector<std::string>& warnings) {
  std::string on, off;
  for (int r = 0; r < kRuleCount; ++r)
    if (settings.rules[static_cast<size_t>(r)])
      on += " " + std::string(RuleCodeName(static_cast<RuleCode>(r)));
  std::vector<RuleCode> reported;
  for (const RuleLineCode& c : RuleLineCodes(notes.rule_line)) {
    // c.rule is used as an index further down, so an unknown code has to leave the loop body here.
    if (!c.known) {
      warnings.push_back("rule code " + Quoted(c.code) + " is not a rule code; it is ignored");
      continue;
    }
    // A code written twice is explained once, while an unknown code gets a warning for each entry
    // RuleLineCodes returns.
    if (settings.rules[c.rule] ||
        std::find(reported.begin(), reported.end(), c.rule) != reported.end())
      continue;
    reported.push_back(c.rule);
    off += "\n  " + c.code + ": " + std::string(kRuleNeeds[c.rule]);
  }
  out << "Rule line: " << Quoted(notes.rule_line) << "\n";
  out << "Rules on:" << (on.empty() ? " none" : on) << "\n";
  for (std::string_view text : RulesInEffect(settings)) out << "  " << text << "\n";
  if (!off.empty()) out << "Asked for but off:" << off << "\n";
}

void Format(const HelpSettings& settings, std::ostream& out, std::vector<std::string>& warnings) {
  const Options& o = settings.opts;
  out << "Input: " << o.input_file_count << " file(s), extension " << Quoted(o.input_ext)
      << ", Break " << (o.brk ? "on" : "off") << "\n";
  out << "Output: " << Quoted(o.output_ext);
  const std::string_view list = kOutputFormatList;
  // The list is one string of four-character extensions, .DIF.ASC.MRG.LTX, so the place found
  // tells the format: 0, 4, 8 or 12. An empty extension must be kept from the search, because find
  // returns 0 for it and it would pass as DIF.
  const size_t at = o.output_ext.empty() ? std::string::npos : list.find(o.output_ext);
  if (kWorkbookBuilt && IsWorkbookExt(o.output_ext)) {
    out << " (workbook, " << kWorkbookSuffix << ")";
  } else if (at == 0) {
    out << " (DIF)";
  } else if (at == 4) {
    out << " (ASC), separator " << Quoted(std::string(1, o.asc_separator)) << ", quote "
        << Quoted(std::string(1, o.quote));
  } else if (at == 8) {
    out << " (MRG), separator " << Quoted(o.mrg_separator) << ", replacement "
        << Quoted(o.mrg_replacement) << ", leading separator " << (o.mrg_leading ? "on" : "off");
  } else if (at == 12) {
    out << " (LTX)";
  } else {
    out << " (no output)";
    warnings.push_back("output extension " + Quoted(o.output_ext) + " is not one of " +
                       std::string(kOutputFormatList) + ": no record is written");
  }
  // The fill as the terminal shows it, not as the raw code page 437 byte.
  out << "\nBlanks "
      << (o.blanks ? "on, fill " + Quoted(Cp437ToUtf8(o.blank_fill)) : std::string("off"))
      << ", Dups " << (o.dups ? "on" : "off") << ", Dups in Log " << (o.dups_in_log ? "on" : "off")
      << "\n";
  out << "Database: ";
  if (o.use_index_file)
    out << Quoted(o.database_path + ".DBT") << ", " << o.index_count << " index(es)\n";
  else
    out << "not used\n";
}

std::string FieldName(const HelpFileNotes& notes, int i) {
  return "field " + std::to_string(i) + " " + Quoted(notes.field_names[static_cast<size_t>(i)]);
}

// Takes each pair of fields once, as j starts behind i. Two fields overlap when each begins before
// the other ends: columns 12 to 19 and 18 to 21 do, as 12 < 22 and 18 < 20, while 1 to 10 and 12
// to 19 do not.
void Layout(const HelpSettings& settings, const HelpFileNotes& notes,
            std::vector<std::string>& warnings) {
  const int count = settings.opts.field_count;
  for (int i = 1; i <= count; ++i) {
    const FieldLayout& f = settings.fields[static_cast<size_t>(i)];
    if (f.line > settings.opts.input_file_count)
      warnings.push_back(
          FieldName(notes, i) + " is on line " + std::to_string(f.line) + ", but there " +
          (settings.opts.input_file_count == 1
               ? "is 1 input file"
               : "are " + std::to_string(settings.opts.input_file_count) + " input files"));
    if (f.line == 0 || f.length == 0) continue;
    for (int j = i + 1; j <= count; ++j) {
      const FieldLayout& g = settings.fields[static_cast<size_t>(j)];
      if (g.line != f.line || g.length == 0) continue;
      // A group field is cut from the group header, not from the record line.
      if (settings.line_patterns.group_field[static_cast<size_t>(i)] !=
          settings.line_patterns.group_field[static_cast<size_t>(j)])
        continue;
      // Column 0 counts as column 1, as it does in InputLines, so column 0 with length 5 covers
      // columns 1 to 5.
      const int f_start = std::max<int>(f.column, 1), g_start = std::max<int>(g.column, 1);
      if (f_start < g_start + g.length && g_start < f_start + f.length &&
          !OverlapNeededByRule(settings, i, j))
        warnings.push_back(FieldName(notes, i) + " and " + FieldName(notes, j) +
                           " overlap on line " + std::to_string(f.line));
    }
  }
}

// The number of lines and the longest line (as a run reads them) of the
// file `name`; false when it cannot be opened.
bool MeasureLines(Platform& host, const std::string& name, int* lines, int* longest) {
  *lines = 0;
  *longest = 0;
  // The counts are zeroed above, so a second call with the same variables starts afresh;
  // InputLines makes one when it turns to the report.
  return EachLine(host, name, [&](const std::string& line) {
    ++*lines;
    *longest = std::max(*longest, static_cast<int>(line.size()));
  });
}

// The longest line of each input file the run would read. A numbered line
// file not there yet, with Break on and the report there, is measured by
// the report, which holds every listing: a field beyond all its lines is
// beyond all lines of its own listing too.
void InputLines(Platform& host, const HelpSettings& settings, const HelpFileNotes& notes,
                const std::string& base, std::ostream& out, std::vector<std::string>& warnings) {
  const int files = settings.opts.input_file_count;
  // Slots 1 to 3 belong to the input files and slot 0 is unused, so the file count must not go
  // above 3. -1 means not measured, which differs from 0, the longest line of an empty file.
  std::array<int, 4> longest{-1, -1, -1, -1};
  std::array<std::string, 4> names;
  for (int k = 1; k <= files; ++k) {
    names[static_cast<size_t>(k)] =
        files == 1 ? base + settings.opts.input_ext : base + "." + std::to_string(k);
    std::string& name = names[static_cast<size_t>(k)];
    int lines = 0, max = 0;
    const std::string report = base + settings.opts.input_ext;
    if (!MeasureLines(host, name, &lines, &max)) {
      // With one input file the name that failed is already the report's, so trying it again would
      // gain nothing.
      if (!settings.opts.brk || files == 1 || !MeasureLines(host, report, &lines, &max)) {
        warnings.push_back("input file " + name + " cannot be opened: its fields are not checked");
        continue;
      }
      // name refers to the slot in names, so the column warnings further down quote the report
      // too.
      name = report + " (the report, not split yet)";
    }
    longest[static_cast<size_t>(k)] = max;
    if (k > 1 && name == names[static_cast<size_t>(k - 1)]) continue;  // the report, said once
    out << "Input file " << name << ": " << lines << " line(s), the longest " << max
        << " characters\n";
  }
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const FieldLayout& f = settings.fields[static_cast<size_t>(i)];
    if (f.line < 1 || f.line > files || longest[f.line] < 0) continue;
    // A zip field past the line's end is how the ZP rule is given one to
    // fill: not a mistake.
    const bool zip_to_fill = f.type == 'Z' && settings.rules[kRuleZP];
    // A column equal to the longest line still has one character to cut. With a longest line of
    // 19, column 19 passes and column 20 is warned about.
    if (std::max<int>(f.column, 1) > longest[f.line] && !zip_to_fill)
      warnings.push_back(FieldName(notes, i) + " starts at column " + std::to_string(f.column) +
                         ", beyond every line of " + names[f.line] + " (the longest has " +
                         std::to_string(longest[f.line]) + "): its value is always empty");
  }
}

}  // namespace

HelpCheck CheckHelpFile(Platform& host, const std::string& help_file, const std::string& input_base,
                        const OutputChoices& choices) {
  HelpCheck check;
  HelpSettings settings;
  ConsoleError error;
  int help_line = 0;
  std::string help_name;
  HelpFileNotes notes;
  try {
    // The window is set before the name is determined: a name with * goes through SelectFile,
    // which takes the window's width for its layout.
    SetMainWindow(host.screen());
    help_name = DetermineHelpFileName({input_base, help_file}, "ORRIS.INI", host, error);
    ShowNothing unseen;
    HelpReading reading{settings, error, unseen, help_name, help_line};
    ReadHelpSettings(host, reading, &notes);
  } catch (const ProgramEnd& end) {
    check.code = end.code;
    check.refusal = EndLine(end);
    return check;
  }
  std::ostringstream out;
  std::vector<std::string> warnings;
  out << "Help file " << help_name << ": title " << Quoted(Trim(settings.opts.title)) << "\n";
  Format(settings, out, warnings);
  FieldTable(settings, notes, out);
  Rules(settings, notes, out, warnings);
  if (const std::string phones = AreaCodeLine(settings, choices.area_code); !phones.empty())
    out << phones << " (--area-code)\n";
  Layout(settings, notes, warnings);
  WarnRoleNumbers(settings, notes, warnings);
  WarnFieldCountTooLow(host, settings, help_name, notes, warnings);
  WarnZipOnLineZero(settings, notes, warnings);
  WarnTitleWidth(settings, warnings);
  WarnHeaderRow(settings, choices, warnings);
  std::string report_name;
  if (!input_base.empty()) {
    // As on a run's command line, an extension given is dropped.
    std::string base = input_base;
    size_t dot = base.rfind('.');
    // A full stop ahead of the last separator belongs to a directory: in C:\A.B\REP the stop is at
    // 4 and the separator at 6, so nothing is cut, while REP.TXT becomes REP.
    size_t sep = base.find_last_of("\\/:");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.resize(dot);
    InputLines(host, settings, notes, base, out, warnings);
    report_name = base + settings.opts.input_ext;
    CheckLinePatterns(host, settings, base, out, warnings);
  } else {
    CheckLinePatterns(host, settings, "", out, warnings);
  }
  // Has to stay ahead of the loop that prints the warnings, since it is handed both the list and
  // the stream. report_name is empty when no base was given.
  PageHeadings(host, settings, report_name, out, warnings);
  for (const std::string& w : warnings) out << "warning: " << w << "\n";
  out << (warnings.empty() ? "No warnings.\n" : std::to_string(warnings.size()) + " warning(s).\n");
  check.report = out.str();
  check.code = warnings.empty() ? 0 : 1;
  return check;
}

}  // namespace ferrule
