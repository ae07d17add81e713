#include "input/report_shape.h"

#include <algorithm>
#include <map>

#include "core/text_ops.h"
#include "core/page_heading.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr char kFormFeed = '\f';
constexpr std::string_view kSectionMarker = "START REPORT";
constexpr int kMaxOpeningLines = 15;  // the split looks this far for the first page break

bool HasFormFeed(std::string_view line) { return line.find(kFormFeed) != std::string_view::npos; }
bool IsMarker(std::string_view line) { return line.find(kSectionMarker) != std::string_view::npos; }

std::string WithoutFormFeeds(std::string_view line) {
  std::string out;
  for (char c : line)
    if (c != kFormFeed) out.push_back(c);
  return out;
}

// A listing's lines as they stand in the report, before page headings go.
struct RawListing {
  ListingShape shape;
  std::vector<std::string> lines;
  std::vector<int> numbers;
};

// How many lines after the page break at raw line `j` repeat the end of the
// listing's opening heading, in order.
int HeadingRepeat(const RawListing& raw, size_t j) {
  std::vector<std::string> page;
  const std::string first = WithoutFormFeeds(raw.lines[j]);
  if (!Trim(first).empty()) page.push_back(first);
  for (size_t t = j + 1; t < raw.lines.size() && page.size() < raw.shape.opening.size(); ++t)
    page.push_back(raw.lines[t]);
  const auto& opening = raw.shape.opening;
  for (size_t k = std::min(page.size(), opening.size()); k > 0; --k) {
    bool same = true;
    for (size_t t = 0; t < k && same; ++t)
      same = HeadingKey(page[t]) == HeadingKey(opening[opening.size() - k + t]);
    if (same) return static_cast<int>(k);
  }
  return 0;
}

// The listing's lines with every page break's heading of `n` lines dropped.
void DropPageHeadings(RawListing& raw, int n) {
  ListingShape& shape = raw.shape;
  std::vector<std::string> reference;
  for (size_t t = shape.opening.size() >= static_cast<size_t>(n) ? shape.opening.size() - n : 0;
       t < shape.opening.size(); ++t)
    reference.push_back(HeadingKey(shape.opening[t]));
  auto is_reference = [&](const std::string& line) {
    return std::find(reference.begin(), reference.end(), HeadingKey(line)) != reference.end();
  };
  for (size_t j = 0; j < raw.lines.size(); ++j) {
    std::string line = raw.lines[j];
    if (n > 0 && !line.empty() && line[0] == kFormFeed) {
      ++shape.page_breaks;
      size_t t = j;
      std::string first = line.substr(1);
      size_t heading = 0;
      if (!Trim(first).empty()) {
        if (!is_reference(first)) {
          raw.lines[j] = first;
          --j;  // read again as a record line
          continue;
        }
        heading = 1;
      }
      while (heading < reference.size() && t + 1 < raw.lines.size() &&
             !IsMarker(raw.lines[t + 1]) && is_reference(raw.lines[t + 1])) {
        ++t;
        ++heading;
      }
      while (t + 1 < raw.lines.size() && is_reference(raw.lines[t + 1])) ++t;
      j = t;
      continue;
    }
    if (HasFormFeed(line)) {
      if (n == 0) ++shape.page_breaks;
      line = WithoutFormFeeds(line);
    }
    shape.lines.push_back(line);
    shape.line_numbers.push_back(raw.numbers[j]);
  }
}

}  // namespace

LineShape ShapeOfLine(std::string_view line) {
  LineShape shape;
  int dashes = 0;
  bool other = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == kFormFeed || c == '\t') continue;
    if (c == '-' || c == '=')
      ++dashes;
    else
      other = true;
    const int column = static_cast<int>(i) + 1;
    if (!shape.runs.empty() && shape.runs.back().column + shape.runs.back().length == column)
      ++shape.runs.back().length;
    else
      shape.runs.push_back({column, 1});
  }
  if (HasFormFeed(line))
    shape.kind = LineForm::kPageBreak;
  else if (IsMarker(line))
    shape.kind = LineForm::kMarker;
  else if (shape.runs.empty())
    shape.kind = LineForm::kBlank;
  else if (!other && dashes >= 3)
    shape.kind = LineForm::kRuler;
  else
    shape.kind = LineForm::kText;
  return shape;
}

ReportShape ReadReportShape(const std::vector<std::string>& lines, int max_listings) {
  ReportShape report;
  report.report_lines = static_cast<int>(lines.size());
  const size_t n = lines.size();
  size_t first_break = n;
  for (size_t i = 0; i < n && i < kMaxOpeningLines; ++i)
    if (HasFormFeed(lines[i])) {
      first_break = i;
      break;
    }
  if (first_break == n) {
    ListingShape all;
    all.lines = lines;
    for (size_t i = 0; i < n; ++i) all.line_numbers.push_back(static_cast<int>(i) + 1);
    report.listings.push_back(std::move(all));
    return report;
  }
  report.splittable = true;
  std::vector<RawListing> raws(1);
  for (size_t i = 0; i < first_break; ++i)
    if (!IsMarker(lines[i])) raws[0].shape.opening.push_back(lines[i]);
  raws[0].shape.opening_break = static_cast<int>(first_break) + 1;
  bool first_after_opening = false;
  for (size_t i = first_break + 1; i < n; ++i) {
    if (IsMarker(lines[i]) && !first_after_opening) {
      raws.back().shape.end_line = static_cast<int>(i) + 1;
      if (static_cast<int>(raws.size()) >= max_listings) break;
      RawListing next;
      size_t j = i + 1;
      while (j < n && !HasFormFeed(lines[j])) next.shape.opening.push_back(lines[j++]);
      if (j >= n) break;
      next.shape.opening_break = static_cast<int>(j) + 1;
      raws.push_back(std::move(next));
      i = j;
      first_after_opening = true;
      continue;
    }
    first_after_opening = false;
    raws.back().lines.push_back(lines[i]);
    raws.back().numbers.push_back(static_cast<int>(i) + 1);
  }
  // The count the help file can give is one for every listing: the most
  // common repeat over all page breaks inside listings.
  std::map<int, int> repeats;
  for (const RawListing& raw : raws)
    for (size_t j = 0; j < raw.lines.size(); ++j)
      if (!raw.lines[j].empty() && raw.lines[j][0] == kFormFeed)
        if (int k = HeadingRepeat(raw, j); k > 0) ++repeats[k];
  int best = 0;
  for (const auto& [k, times] : repeats)
    if (best == 0 || times > repeats[best]) best = k;
  report.page_heading_lines = best;
  for (RawListing& raw : raws) {
    DropPageHeadings(raw, best);
    report.listings.push_back(std::move(raw.shape));
  }
  return report;
}

std::set<std::string> OpeningHeadingKeys(const ReportShape& shape) {
  std::set<std::string> keys;
  for (const ListingShape& listing : shape.listings)
    for (const std::string& line : listing.opening)
      if (std::string key = HeadingKey(line); !key.empty()) keys.insert(key);
  return keys;
}

bool LooksLikePageHeading(std::string_view line, const std::set<std::string>& heading_keys) {
  const LineShape shape = ShapeOfLine(line);
  if (shape.kind == LineForm::kPageBreak || shape.kind == LineForm::kMarker ||
      shape.kind == LineForm::kRuler)
    return true;
  if (shape.kind == LineForm::kBlank) return false;
  const std::string upper = ToUpperCase(line);
  for (size_t at = upper.find("PAGE"); at != std::string::npos; at = upper.find("PAGE", at + 1)) {
    size_t k = at + 4;
    while (k < upper.size() && (upper[k] == ' ' || upper[k] == ':' || upper[k] == '.')) ++k;
    if (k > at + 4 && k < upper.size() && upper[k] >= '0' && upper[k] <= '9') return true;
  }
  return heading_keys.count(HeadingKey(line)) > 0;
}

bool ReadTextLines(Platform& host, std::string_view name, std::vector<std::string>* lines) {
  std::unique_ptr<HostFile> file;
  if (host.OpenFile(name, OpenMode::kRead, &file) != 0) return false;
  TextReader reader(std::move(file), std::string(name));
  lines->clear();
  std::string line;
  while (!reader.AtEnd()) {
    reader.ReadLine(&line);
    lines->push_back(line);
  }
  reader.Close();
  return true;
}

}  // namespace ferrule
