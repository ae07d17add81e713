#include "helpfile/line_check.h"

#include <algorithm>
#include <array>

#include "core/text_ops.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr std::string_view kSectionMarker = "START REPORT";
constexpr int kMaxListings = 3;

using Listing = std::vector<std::string>;

bool ReadAll(Platform& host, const std::string& name, Listing* lines) {
  std::unique_ptr<HostFile> file;
  if (host.OpenFile(name, OpenMode::kRead, &file) != 0) return false;
  TextReader reader(std::move(file), name);
  std::string line;
  while (!reader.AtEnd()) {
    reader.ReadLine(&line);
    lines->push_back(line);
  }
  reader.Close();
  return true;
}

bool IsPageBreak(const std::string& line) { return line.find('\f') != std::string::npos; }

// The report cut into its listings the way the split cuts it: after the
// first page break, up to each section marker, then past the next page
// break. Form feeds at the ends of a line are dropped.
std::array<Listing, 4> CutReport(const Listing& report, int files) {
  std::array<Listing, 4> listings;
  size_t i = 0;
  while (i < report.size() && !IsPageBreak(report[i])) ++i;
  ++i;
  for (int k = 1; k <= files && i <= report.size(); ++k) {
    bool first = true;
    for (; i < report.size(); ++i) {
      if (!first && report[i].find(kSectionMarker) != std::string::npos) break;
      first = false;
      std::string line = report[i];
      if (!line.empty() && line.front() == '\f') line.erase(0, 1);
      if (!line.empty() && line.back() == '\f') line.pop_back();
      listings[static_cast<size_t>(k)].push_back(line);
    }
    while (i < report.size() && !IsPageBreak(report[i])) ++i;
    ++i;
  }
  return listings;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The group fields of listing `k` as cut from `header`: SlsPer "JRB".
std::string GroupValues(const RunState& run, int k, const std::string& header,
                        const std::array<std::string, kMaxFields + 1>& names) {
  std::string text;
  for (int i = 1; i <= std::min(run.settings.opts.field_count, kMaxFields); ++i) {
    const FieldLayout& f = run.settings.fields[static_cast<size_t>(i)];
    if (!run.settings.line_patterns.group_field[static_cast<size_t>(i)] || f.line != k) continue;
    std::string name = names[static_cast<size_t>(i)];
    if (!name.empty() && name[0] == '@') name = name.substr(1, name.find(' ') - 1);
    text += "  [" + name + " " +
            Quoted(Trim(SubTextView(header, std::max<int>(f.column, 1), f.length))) + "]";
  }
  return text;
}

void Statements(const RunState& run, std::ostream& out) {
  const LinePatterns& p = run.settings.line_patterns;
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

void CheckLinePatterns(Platform& host, const RunState& run, const std::string& base,
                       std::ostream& out, std::vector<std::string>& warnings) {
  if (!run.settings.line_patterns.on) return;
  Statements(run, out);
  if (base.empty()) return;
  const int files = std::clamp(run.settings.opts.input_file_count, 1, kMaxListings);
  const std::string report_name = base + run.settings.opts.input_ext;
  std::array<Listing, 4> from_report;
  bool report_read = false;
  std::array<int, 4> records{-1, -1, -1, -1};
  for (int k = 1; k <= files; ++k) {
    const ListingPatterns& patterns = run.settings.line_patterns.listings[static_cast<size_t>(k)];
    if (!patterns.any()) continue;
    std::string name = files == 1 ? report_name : base + "." + std::to_string(k);
    Listing lines;
    if (!ReadAll(host, name, &lines)) {
      if (!run.settings.opts.brk || files == 1) continue;  // said by the field check
      if (!report_read) {
        Listing report;
        if (!ReadAll(host, report_name, &report)) continue;
        from_report = CutReport(report, files);
        report_read = true;
      }
      lines = from_report[static_cast<size_t>(k)];
      name = report_name + " (the report, not split yet)";
    }
    std::array<int, kLineKindCount> counts{};
    out << "Listing " << k << ", " << name << ", the first "
        << std::min<size_t>(lines.size(), kLinePreviewLines) << " of " << lines.size()
        << " line(s):\n";
    for (size_t n = 0; n < lines.size(); ++n) {
      const LineKind kind = ClassifyLine(patterns, lines[n]);
      ++counts[static_cast<size_t>(kind)];
      if (n >= static_cast<size_t>(kLinePreviewLines)) continue;
      std::string mark(LineKindName(kind));
      mark.resize(13, ' ');
      out << "  " << mark << "|" << lines[n];
      if (kind == LineKind::kHeader) out << GroupValues(run, k, lines[n], run.settings.names);
      out << "\n";
    }
    out << "Listing " << k << ": " << counts[0] << " record(s)";
    for (int kind = 1; kind < kLineKindCount; ++kind)
      out << ", " << counts[static_cast<size_t>(kind)] << " "
          << LineKindName(static_cast<LineKind>(kind));
    out << "\n";
    records[static_cast<size_t>(k)] = counts[0];
    if (counts[0] == 0 && !lines.empty())
      warnings.push_back("listing " + std::to_string(k) + ": no line is a record by its patterns");
  }
  // Listings without patterns hold one record a line.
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
