#include "helpfile/line_check.h"

#include <algorithm>
#include <array>

#include "core/report_reader.h"
#include "core/text_ops.h"
#include "helpfile/each_line.h"

namespace ferrule {

namespace {

constexpr int kMaxListings = 3;

// What the patterns make of one listing: its first lines with their kinds,
// and the counts over all of it. Only the first lines are kept, so a
// listing of any length is checked in little room.
struct Tally {
  const ListingPatterns* patterns = nullptr;
  std::vector<std::pair<LineKind, std::string>> first;
  std::array<int, kLineKindCount> counts{};
  size_t lines = 0;
  std::string name;  // empty: not read

  void Take(const std::string& line) {
    const LineKind kind = ClassifyLine(*patterns, line);
    ++counts[static_cast<size_t>(kind)];
    if (lines++ < static_cast<size_t>(kLinePreviewLines)) first.emplace_back(kind, line);
  }
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The group fields of listing `k` as cut from `header`: SlsPer "JRB".
std::string GroupValues(const HelpSettings& settings, int k, const std::string& header) {
  std::string text;
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const FieldLayout& f = settings.fields[static_cast<size_t>(i)];
    if (!settings.line_patterns.group_field[static_cast<size_t>(i)] || f.line != k) continue;
    std::string name = settings.names[static_cast<size_t>(i)];
    if (!name.empty() && name[0] == '@') name = name.substr(1, name.find(' ') - 1);
    text += "  [" + name + " " +
            Quoted(Trim(SubTextView(header, std::max<int>(f.column, 1), f.length))) + "]";
  }
  return text;
}

void Statements(const HelpSettings& settings, std::ostream& out) {
  const LinePatterns& p = settings.line_patterns;
  out << "Line patterns:\n";
  for (int k = 1; k <= kMaxListings; ++k) {
    const ListingPatterns& l = p.listings[static_cast<size_t>(k)];
    for (const auto* list : {&l.record, &l.header, &l.clear})
      for (const LinePattern& pattern : *list)
        out << "  line " << pattern.help_line << ": " << pattern.source << "\n";
  }
  std::string group;
  for (int i = 1; i <= kMaxFields; ++i)
    if (p.group_field[static_cast<size_t>(i)]) group += " " + std::to_string(i);
  if (!group.empty()) out << "  group fields:" << group << "\n";
}

}  // namespace

void CheckLinePatterns(Platform& host, const HelpSettings& settings, const std::string& base,
                       std::ostream& out, std::vector<std::string>& warnings) {
  if (!settings.line_patterns.on) return;
  Statements(settings, out);
  if (base.empty()) return;
  const int files = settings.opts.input_file_count;
  const std::string report_name = base + settings.opts.input_ext;
  std::array<Tally, 4> tallies;
  bool from_report = false;
  for (int k = 1; k <= files; ++k) {
    Tally& tally = tallies[static_cast<size_t>(k)];
    const ListingPatterns& patterns = settings.line_patterns.listings[static_cast<size_t>(k)];
    if (!patterns.any()) continue;
    tally.patterns = &patterns;
    const std::string name = files == 1 ? report_name : base + "." + std::to_string(k);
    if (EachLine(host, name, [&tally](const std::string& line) { tally.Take(line); })) {
      tally.name = name;
    } else if (settings.opts.brk && files > 1) {
      from_report = true;  // the field check has said when the report is not there either
    }
  }
  if (from_report) {
    std::array<Tally, 4> cut;
    for (int k = 1; k <= files; ++k)
      if (tallies[static_cast<size_t>(k)].patterns && tallies[static_cast<size_t>(k)].name.empty())
        cut[static_cast<size_t>(k)].patterns = tallies[static_cast<size_t>(k)].patterns;
    // Cut as the split cuts it, with the split's own reader: a report it
    // refuses gives no lines here, and the page headings say why.
    const ReportReading reading = ReadingOf(settings, files);
    auto take = [&cut](const ReportLine& line) {
      if (line.item != ReportItem::kRecord && line.item != ReportItem::kNotRecord) return;
      Tally& tally = cut[static_cast<size_t>(line.listing)];
      if (tally.patterns) tally.Take(line.text);
    };
    if (EachReportLine(host, report_name, reading, take)) {
      for (int k = 1; k <= files; ++k) {
        if (!cut[static_cast<size_t>(k)].patterns) continue;
        tallies[static_cast<size_t>(k)] = std::move(cut[static_cast<size_t>(k)]);
        tallies[static_cast<size_t>(k)].name = report_name + " (the report, not split yet)";
      }
    }
  }
  std::array<int, 4> records{-1, -1, -1, -1};
  for (int k = 1; k <= files; ++k) {
    const Tally& tally = tallies[static_cast<size_t>(k)];
    if (tally.name.empty()) continue;
    out << "Listing " << k << ", " << tally.name << ", the first " << tally.first.size() << " of "
        << tally.lines << " line(s):\n";
    for (const auto& [kind, line] : tally.first) {
      std::string mark(LineKindName(kind));
      mark.resize(13, ' ');
      out << "  " << mark << "|" << line;
      if (kind == LineKind::kHeader) out << GroupValues(settings, k, line);
      out << "\n";
    }
    out << "Listing " << k << ": " << tally.counts[0] << " record(s)";
    for (int kind = 1; kind < kLineKindCount; ++kind)
      out << ", " << tally.counts[static_cast<size_t>(kind)] << " "
          << LineKindName(static_cast<LineKind>(kind));
    out << "\n";
    records[static_cast<size_t>(k)] = tally.counts[0];
    if (tally.counts[0] == 0 && tally.lines > 0)
      warnings.push_back("listing " + std::to_string(k) + ": no line is a record by its patterns");
  }
  // Listings without patterns are not counted: each of their lines is a
  // record, and the field check has said how many there are.
  for (int k = 2; k <= files; ++k) {
    if (records[1] < 0 || records[static_cast<size_t>(k)] < 0) continue;
    if (records[static_cast<size_t>(k)] != records[1])
      warnings.push_back("listing " + std::to_string(k) + " holds " +
                         std::to_string(records[static_cast<size_t>(k)]) +
                         " record(s), listing 1 " + std::to_string(records[1]) +
                         ": the run would go out of step");
  }
}

}  // namespace ferrule
