/*
 * Looks for help file settings that ReadHelpSettings accepts but that probably do not do what was
 * meant, and words a warning for them with the help file line to change. The checks work on the
 * settings and notes of a finished reading, so they must run after it. Line numbers are not stored
 * but computed from the fixed block layout and the two counts. One check goes back to the help
 * file to look past the rule line, and another runs the report through the report reader. Warnings
 * are appended to the caller's list, which is never cleared, and the settings are not changed.
 */
#include "helpfile/help_mistakes.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/report_reader.h"
#include "core/text_ops.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

// The sum of title, two counts, five option lines, index count, database path, input extension,
// output line and one skipped line. It must change together with the order of calls in
// ReadHelpSettings.
constexpr int kHeadingLines = 13;  // help file lines before the first key block
// Name, line, column, length, type letter and the separator line.
constexpr int kBlockLines = 6;     // lines of a key or field block
constexpr size_t kTitleBand = 36;  // the title band's width, blanks around the title included
constexpr int kLineRoom = 255;     // characters of a record line

// The roles' keywords, in the order of the Role enumeration.
constexpr std::array<std::string_view, kRoleCount> kRoleKeywords = {
    "CUSID", "FNAME", "LNAME", "DEAR",  "STRADR", "HPHONE", "SLSPER", "TEAM",
    "MOD#",  "VIN#",  "DEAL#", "VEHIC", "TITL",   "SRC",    "ODATE",  "ZPCODE"};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string HelpLine(int line) { return "help file line " + std::to_string(line); }

// The counts are those the reading let through: 0 to 60 fields, 1 to 3
// input files.
int RuleLine(const HelpSettings& settings) {
  // One input file and two fields give 13 + 6 + 12 + 1 = 32.
  return kHeadingLines + kBlockLines * settings.opts.input_file_count +
         kBlockLines * settings.opts.field_count + 1;
}

// A number line as the reader takes it: blanks, then digits up to a blank
// or the end.
bool IsNumberLine(std::string_view line) {
  const size_t start = line.find_first_not_of(' ');
  // A blank line is no number here, whereas HelpLines::Number would go on to the next line.
  if (start == std::string_view::npos) return false;
  size_t end = line.find(' ', start);
  if (end == std::string_view::npos) end = line.size();
  // Text after the closing blank is ignored, so "12 abc" passes and "12abc" does not.
  for (size_t i = start; i < end; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

// Returns the first `at_most` lines, or fewer when the file ends sooner. A file that does not open
// gives an empty list instead of ending the program, and the caller then finds nothing to warn
// about.
std::vector<std::string> ReadLines(Platform& host, std::string_view name, size_t at_most) {
  std::vector<std::string> lines;
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(name, OpenMode::kRead, &file).ok()) return lines;
  std::unique_ptr<TextReader> reader = TextReaderOf(std::move(file), name);
  std::string line;
  while (!reader->AtEnd() && lines.size() < at_most) {
    reader->ReadLine(&line);
    lines.push_back(line);
  }
  reader->Close();
  return lines;
}

}  // namespace

int FieldNameLine(const HelpSettings& settings, int field) {
  return kHeadingLines + kBlockLines * settings.opts.input_file_count + kBlockLines * (field - 1) +
         1;
}

int EffectiveLength(const FieldLayout& field) {
  if (field.line == 0) return field.length;
  return std::min<int>(field.length, kLineRoom - std::max<int>(field.column, 1) + 1);
}

// The order of `f` and `g` does not matter. The overlap counts as needed only while the FP rule is
// on.
bool OverlapNeededByRule(const HelpSettings& settings, int f, int g) {
  const auto& roles = settings.roles;
  const bool address_and_phone =
      (roles[kStrAdr] == f && roles[kHPhone] == g) || (roles[kStrAdr] == g && roles[kHPhone] == f);
  return address_and_phone && settings.rules[kRuleFP];
}

// The number after a role keyword names the field that plays the role, which need not be the field
// carrying the name. "@Lname 2" on field 1 makes field 2 the last name, so the warning offers
// "@Lname 1" or moving the name to field 2.
void WarnRoleNumbers(const HelpSettings& settings, const HelpFileNotes& notes,
                     std::vector<std::string>& warnings) {
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const std::string& name = notes.field_names[static_cast<size_t>(i)];
    if (name.empty() || name[0] != '@') continue;
    const size_t blank = name.find(' ');
    if (blank == std::string::npos) continue;
    const std::string keyword = ToUpperCase(name.substr(1, blank - 1));
    // The whole keyword must match, so other "@" names, such as index keys without a role, are
    // passed over.
    if (std::find(kRoleKeywords.begin(), kRoleKeywords.end(), keyword) == kRoleKeywords.end())
      continue;
    const std::string rest = Trim(name.substr(blank));
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // std::stoi needs at least one digit, and three at most keep it far from overflow. In "2|1"
    // the digits end at the bar, which leaves 2.
    if (digits == 0 || digits > 3) continue;
    const int number = std::stoi(rest.substr(0, digits));
    if (number == i) continue;
    warnings.push_back(HelpLine(FieldNameLine(settings, i)) + ": field " + std::to_string(i) + " " +
                       Quoted(name) + " makes field " + std::to_string(number) + " the " +
                       name.substr(1, blank - 1) + " field; the number is the number of the " +
                       "field that plays the role: write " +
                       Quoted(name.substr(0, blank) + " " + std::to_string(i)) +
                       " on this field, or move the name to field " + std::to_string(number));
  }
}

// When the count is too low, the next field's name is taken for the rule line. This looks for
// whole field blocks from there on and adds them to the count.
void WarnFieldCountTooLow(Platform& host, const HelpSettings& settings, std::string_view help_name,
                          const HelpFileNotes& notes, std::vector<std::string>& warnings) {
  const int rule_line = RuleLine(settings);
  // The limit leaves room for kMaxFields further blocks, so a long file is not read to its end.
  const std::vector<std::string> lines =
      ReadLines(host, help_name, static_cast<size_t>(rule_line + kBlockLines * kMaxFields));
  // Lines 2 to 4 after the rule line are a field's line, column and length
  // when the rule line is a field's name.
  int more = 0;
  // The list counts from 0, so index `rule_line` is the line after the rule line. Each step of six
  // reaches the same place in the next block, and the first block without three number lines ends
  // the count.
  for (size_t at = static_cast<size_t>(rule_line);
       at + 2 < lines.size() && IsNumberLine(lines[at]) && IsNumberLine(lines[at + 1]) &&
       IsNumberLine(lines[at + 2]);
       at += kBlockLines)
    ++more;
  if (more == 0) return;
  const int count = settings.opts.field_count;
  warnings.push_back(HelpLine(2) + ": the field count " + std::to_string(count) +
                     " looks too low: " + HelpLine(rule_line) + ", read as the rule line (" +
                     Quoted(notes.rule_line) + "), begins a field block; with " +
                     std::to_string(more) + " more field(s) the count is " +
                     std::to_string(count + more) + ": write that on line 2");
}

void WarnZipOnLineZero(const HelpSettings& settings, const HelpFileNotes& notes,
                       std::vector<std::string>& warnings) {
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const FieldLayout& f = settings.fields[static_cast<size_t>(i)];
    // The reading upper-cases the type letter, so a "z" in the file is found too.
    if (f.type != 'Z' || f.line != 0) continue;
    warnings.push_back(
        HelpLine(FieldNameLine(settings, i)) + ": zip field " + std::to_string(i) + " " +
        Quoted(notes.field_names[static_cast<size_t>(i)]) +
        " is on line 0, which is never cut, so the ZP rule never fills it and the zip stays in "
        "field " +
        std::to_string(i - 1) + ": put it on the line of field " + std::to_string(i - 1) +
        " at a column past the end of that line, as the bundled ORRIS.INI does");
  }
}

void WarnTitleWidth(const HelpSettings& settings, std::vector<std::string>& warnings) {
  // The band shows the title after one blank; the blank after it may go.
  const std::string title = Trim(settings.opts.title);
  // 35 characters still fit and 36 bring the warning. ReadTitle has already cut the title with its
  // blanks to 55, so the length reported is at most 54.
  if (title.size() <= kTitleBand - 1) return;
  warnings.push_back(HelpLine(1) + ": the title " + Quoted(title) + " has " +
                     std::to_string(title.size()) + " characters; the title band shows " +
                     std::to_string(kTitleBand - 1) + " and cuts the rest: shorten it");
}

void WarnHeaderRow(const HelpSettings& settings, const OutputChoices& choices,
                   std::vector<std::string>& warnings) {
  if (!choices.header_row || settings.opts.output_ext == ".ASC") return;
  warnings.push_back("--header-row writes the field names only before ASC output, and " +
                     HelpLine(12) + " selects " + Quoted(settings.opts.output_ext) +
                     ": it is ignored; drop it, or select .ASC on line 12");
}

// The heading count is written to `out` in any case; the report is read only when Break is on and
// a report is named.
void PageHeadings(Platform& host, const HelpSettings& settings, const std::string& report,
                  std::ostream& out, std::vector<std::string>& warnings) {
  const int count = settings.page_heading_lines;
  out << "Page headings: ";
  if (count > 0)
    out << count << " line(s) after each page break inside a listing (help file line 5)\n";
  else
    out << "no count (help file line 5): headings are taken from the first page break\n";
  if (!settings.opts.brk || report.empty()) return;
  // As the split reads the report, with its own reader: every page break
  // after the one that opens a listing, and the end that refuses it.
  int breaks = 0, first = 0;
  ReportLine end;
  bool top = false;  // the next record line stands at the top of a listing's first page
  auto take = [&](const ReportLine& line) {
    const bool copied = line.item == ReportItem::kRecord || line.item == ReportItem::kNotRecord;
    // Tested before `top` is updated below. Otherwise the first record line of a listing would
    // clear `top` and then count as a page break inside that listing.
    const bool page = (line.item == ReportItem::kPageBreak && !line.opens_listing) ||
                      (copied && line.began_page && !top);
    if (line.item == ReportItem::kPageBreak) top = line.opens_listing;
    if (copied) top = false;
    // Only the first break sets `first`; later ones just raise the count.
    if (page && breaks++ == 0) first = line.number;
    if (line.item == ReportItem::kEnd) end = line;
  };
  if (!EachReportLine(host, report, ReadingOf(settings, settings.opts.input_file_count), take))
    return;
  if (end.end == ReportEnd::kNoFirstBreak)
    warnings.push_back(report + ": no page break within its first " +
                       std::to_string(kFirstPageBreakWithin) +
                       " lines, so a run ends before the first record (\"Initial PageBreak "
                       "missing\"): drop the lines above the first page, or set Break off (" +
                       HelpLine(5) + ")");
  if (end.end == ReportEnd::kUnknownHeading)
    warnings.push_back(report + " line " + std::to_string(end.number) +
                       ": the line after the page break of line " + std::to_string(end.page_line) +
                       " matches no page heading, so a run ends there (\" Unknown page "
                       "heading\"): give the heading count after the Break value (" +
                       HelpLine(5) + ")");
  if (breaks == 0) return;
  out << "Page breaks inside listings: " << breaks << " (the first on line " << first << " of "
      << report << ")\n";
  // With a count given, the breaks are reported but need no warning.
  if (count > 0) return;
  warnings.push_back(report + " line " + std::to_string(first) + ": " + std::to_string(breaks) +
                     " page break(s) inside listings, and " + HelpLine(5) +
                     " gives no page heading count: the split takes it from the heading after "
                     "the first one; write it after the Break value (TRUE 5 for five lines)");
}

}  // namespace ferrule
