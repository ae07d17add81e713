#include "driver/authoring/draft_lines.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/text_ops.h"

namespace ferrule {

namespace {

constexpr int kMinGroups = 2;  // a header text seen fewer times opens no groups

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasLetter(std::string_view v) {
  return std::any_of(v.begin(), v.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The first non-blank column of `line` (from 1), 0 for a blank line.
int FirstColumn(const std::string& line) {
  const size_t at = line.find_first_not_of(' ');
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// The column seen most often among `columns`; 0 for none.
int MostCommon(const std::vector<int>& columns, int* times) {
  std::map<int, int> seen;
  for (int c : columns) ++seen[c];
  int best = 0;
  *times = 0;
  for (const auto& [c, n] : seen)
    if (n > *times) best = c, *times = n;
  return best;
}

// The text all `lines` hold from `column`, ended where a word ends in all
// of them, without a double quote.
std::string CommonOpening(const std::vector<const std::string*>& lines, int column) {
  std::string common = lines.front()->substr(static_cast<size_t>(column - 1));
  for (const std::string* line : lines) {
    const std::string mine = line->substr(static_cast<size_t>(column - 1));
    size_t n = 0;
    while (n < common.size() && n < mine.size() && common[n] == mine[n]) ++n;
    common.resize(n);
  }
  if (size_t quote = common.find('"'); quote != std::string::npos) common.resize(quote);
  // Back to the end of a word in every line.
  while (!common.empty()) {
    bool word_end = common.back() != ' ';
    for (const std::string* line : lines) {
      const size_t after = static_cast<size_t>(column - 1) + common.size();
      if (after < line->size() && (*line)[after] != ' ') word_end = false;
    }
    if (word_end) break;
    common.pop_back();
  }
  return Trim(common) == common ? common : std::string();
}

std::string FirstWord(const std::string& line, int column) {
  const std::string rest = line.substr(static_cast<size_t>(column - 1));
  return rest.substr(0, rest.find(' '));
}

bool HoldsNumberColumn(const DraftListing& l, const std::string& line) {
  for (const DraftColumn& c : l.columns)
    if (c.type == 'N' && !Trim(SubText(line, c.guess.column, c.guess.length)).empty()) return true;
  return false;
}

size_t TotalWord(const std::string& line) {
  // "SUBTOTAL" holds it too.
  return ToUpperCase(line).find("TOTAL");
}

std::string Quoted(int column, const std::string& text) {
  return std::to_string(column) + " \"" + text + "\"";
}

std::string RoleOf(const std::string& name) {
  const std::string upper = ToUpperCase(name);
  for (std::string_view who : {"SALES", "COUNTER", "SLS", "WRITER", "ADVISOR", "CLERK"})
    if (Contains(upper, who)) return "SlsPer";
  return Contains(upper, "TEAM") ? "Team" : "";
}

// The words after the opening that stand at the same column in nearly
// every header: one that changes from group to group is a group value,
// named by the constant word before it ("TEAM" of "TEAM A"), else by the
// opening.
void FindGroupValues(const std::vector<const std::string*>& headers, int column,
                     const std::string& opening, int k, std::vector<DraftGroupField>* groups) {
  const int after = column + static_cast<int>(opening.size());
  std::map<int, int> starts;
  for (const std::string* h : headers)
    for (const TextRun& run : ShapeOfLine(*h).runs)
      if (run.column >= after) ++starts[run.column];
  std::string label = Trim(opening);
  while (!label.empty() && (label.back() == ':' || label.back() == '-')) label.pop_back();
  label = Trim(label);
  for (const auto& [start, n] : starts) {
    if (n < static_cast<int>(headers.size()) * 8 / 10) continue;
    std::set<std::string> values;
    int length = 0;
    for (const std::string* h : headers) {
      std::string word = SubText(*h, start, 255);
      word = word.substr(0, word.find(' '));
      if (word.empty() || (!HasLetter(word) && !IsDigit(word[0]))) continue;
      values.insert(word);
      length = std::max(length, static_cast<int>(word.size()));
    }
    if (values.size() == 1) {
      std::string word = *values.begin();
      while (!word.empty() && (word.back() == ':' || word.back() == '-')) word.pop_back();
      if (HasLetter(word)) label = word;
      continue;
    }
    if (static_cast<int>(values.size()) < kMinGroups) continue;
    DraftGroupField g;
    g.listing = k;
    g.column = start;
    g.length = length;
    g.groups = static_cast<int>(values.size());
    g.name = label;
    g.role = RoleOf(label);
    groups->push_back(g);
  }
}

}  // namespace

std::vector<std::string> DraftGroupLines(const DraftListing& l, int k,
                                         std::vector<DraftGroupField>* groups) {
  std::vector<std::string> out;
  if (!l.patterned || l.shape == nullptr) return out;
  const std::vector<std::string>& lines = l.shape->lines;
  const std::string listing = std::to_string(k);
  // Headers: a line of text with no digits where the records hold them,
  // followed (blank lines apart) by a record.
  std::vector<const std::string*> headers;
  std::vector<int> header_columns;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (l.record[i] || ShapeOfLine(lines[i]).kind != LineForm::kText) continue;
    const std::string cut =
        SubText(lines[i], l.pattern.first, l.pattern.last - l.pattern.first + 1);
    if (std::any_of(cut.begin(), cut.end(), IsDigit)) continue;
    size_t next = i + 1;
    while (next < lines.size() && ShapeOfLine(lines[next]).kind == LineForm::kBlank) ++next;
    if (next < lines.size() && l.record[next] && HasLetter(lines[i])) {
      headers.push_back(&lines[i]);
      header_columns.push_back(FirstColumn(lines[i]));
    }
  }
  int times = 0;
  const int column = MostCommon(header_columns, &times);
  // Of those at that column, the ones that open with the word most of
  // them open with ("HOUSE DEALS" after the salespeople's groups is none).
  std::map<std::string, int> words;
  std::string word;
  for (size_t h = 0; h < headers.size(); ++h)
    if (header_columns[h] == column) {
      const std::string w = FirstWord(*headers[h], column);
      if (++words[w] > words[word]) word = w;
    }
  std::vector<const std::string*> same;
  for (size_t h = 0; h < headers.size(); ++h)
    if (header_columns[h] == column && FirstWord(*headers[h], column) == word)
      same.push_back(headers[h]);
  const std::string opening =
      static_cast<int>(same.size()) >= kMinGroups ? CommonOpening(same, column) : std::string();
  if (opening.size() < 2 || !HasLetter(opening)) return out;
  out.push_back("; Listing " + listing + ": " + std::to_string(same.size()) +
                " lines open a group with \"" + opening + "\" and have records after them.");
  out.push_back("Header " + listing + ": " + Quoted(column, opening));
  if (groups->empty()) FindGroupValues(same, column, opening, k, groups);

  // Group ends: after the records (and other ends), under a number column,
  // holding a total word or a rule.
  std::vector<int> rules, totals;
  char rule_char = '-';
  bool after_records = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineShape shape = ShapeOfLine(lines[i]);
    if (l.record[i]) {
      after_records = true;
      continue;
    }
    if (shape.kind == LineForm::kBlank) continue;
    const bool ruler = shape.kind == LineForm::kRuler;
    const size_t total = ruler ? std::string::npos : TotalWord(lines[i]);
    // A rule under the amounts, or a total word with a number (a count
    // or an amount) anywhere.
    const bool ends = ruler ? HoldsNumberColumn(l, lines[i])
                            : total != std::string::npos &&
                                  std::any_of(lines[i].begin(), lines[i].end(), IsDigit);
    if (!after_records || !ends) {
      after_records = false;
      continue;
    }
    if (ruler) {
      rules.push_back(FirstColumn(lines[i]));
      rule_char = lines[i][static_cast<size_t>(rules.back() - 1)];
    } else {
      totals.push_back(static_cast<int>(total) + 1);
    }
  }
  int rule_times = 0;
  const int rule_column = MostCommon(rules, &rule_times);
  if (rule_times >= kMinGroups) {
    out.push_back("; Listing " + listing + ": " + std::to_string(rule_times) +
                  " rules under the amounts end a group.");
    out.push_back("Clear " + listing + ": " + Quoted(rule_column, std::string(3, rule_char)));
  }
  int total_times = 0;
  const int total_column = MostCommon(totals, &total_times);
  if (total_times >= kMinGroups) {
    out.push_back("; Listing " + listing + ": " + std::to_string(total_times) +
                  " total lines under the amounts end a group.");
    out.push_back("Clear " + listing + ": " + Quoted(total_column, "TOTAL"));
  }
  return out;
}

}  // namespace ferrule
