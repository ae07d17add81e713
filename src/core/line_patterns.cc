#include "core/line_patterns.h"

#include <regex.h>

#include <algorithm>

namespace ferrule {

struct LineRegex::Compiled {
  regex_t re;
};

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The literal text an anchored expression demands first. A character
// followed by a repetition may be absent, so it is left out; an
// alternation anywhere could let another branch match, so then there is
// none.
std::string LiteralPrefix(const std::string& expression) {
  if (expression.empty() || expression[0] != '^') return {};
  if (expression.find('|') != std::string::npos) return {};
  constexpr std::string_view kSpecial = ".[]()*+?{}|\\^$";
  std::string prefix;
  for (size_t i = 1; i < expression.size(); ++i) {
    char c = expression[i];
    if (kSpecial.find(c) != std::string_view::npos) {
      if ((c == '*' || c == '?' || c == '{') && !prefix.empty()) prefix.pop_back();
      break;
    }
    prefix.push_back(c);
  }
  return prefix;
}

bool Holds(const ColumnTest& test, std::string_view line) {
  using H = ColumnTest::Holds;
  if (test.holds == H::kText) {
    size_t at = static_cast<size_t>(test.first - 1);
    return at <= line.size() && line.substr(at, test.text.size()) == test.text;
  }
  for (int col = test.first; col <= test.last; ++col) {
    size_t at = static_cast<size_t>(col - 1);
    char c = at < line.size() ? line[at] : ' ';
    bool ok = false;
    switch (test.holds) {
      case H::kDigit: ok = IsDigit(c); break;
      case H::kLetter: ok = IsLetter(c); break;
      case H::kBlank: ok = c == ' '; break;
      case H::kNonBlank: ok = c != ' '; break;
      case H::kText: break;
    }
    if (!ok) return false;
  }
  return true;
}

bool AnyMatches(const std::vector<LinePattern>& patterns, std::string_view line) {
  for (const LinePattern& p : patterns)
    if (Matches(p, line)) return true;
  return false;
}

bool AllBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::shared_ptr<const LineRegex> LineRegex::Compile(const std::string& expression,
                                                    std::string* error) {
  std::shared_ptr<LineRegex> compiled(new LineRegex());
  compiled->compiled_ = std::make_unique<Compiled>();
  int rc = regcomp(&compiled->compiled_->re, expression.c_str(), REG_EXTENDED | REG_NOSUB);
  if (rc != 0) {
    char message[160];
    regerror(rc, &compiled->compiled_->re, message, sizeof message);
    if (error) *error = message;
    compiled->compiled_.reset();
    return nullptr;
  }
  compiled->prefix_ = LiteralPrefix(expression);
  return compiled;
}

LineRegex::~LineRegex() {
  if (compiled_) regfree(&compiled_->re);
}

bool LineRegex::Matches(std::string_view line) const {
  if (line.substr(0, prefix_.size()) != prefix_) return false;
#ifdef REG_STARTEND
  regmatch_t range[1];
  range[0].rm_so = 0;
  range[0].rm_eo = static_cast<regoff_t>(line.size());
  return regexec(&compiled_->re, line.data(), 1, range, REG_STARTEND) == 0;
#else
  const std::string text(line);
  return regexec(&compiled_->re, text.c_str(), 0, nullptr, 0) == 0;
#endif
}

bool Matches(const LinePattern& pattern, std::string_view line) {
  if (pattern.regex) return pattern.regex->Matches(line);
  for (const ColumnTest& t : pattern.tests)
    if (!Holds(t, line)) return false;
  return true;
}

LineKind ClassifyLine(const ListingPatterns& listing, std::string_view line) {
  if (AnyMatches(listing.header, line)) return LineKind::kHeader;
  if (AnyMatches(listing.clear, line)) return LineKind::kGroupEnd;
  if (listing.record.empty() || AnyMatches(listing.record, line)) return LineKind::kRecord;
  return AllBlank(line) ? LineKind::kBlank : LineKind::kOther;
}

std::string_view LineKindName(LineKind kind) {
  switch (kind) {
    case LineKind::kRecord: return "record";
    case LineKind::kHeader: return "group header";
    case LineKind::kGroupEnd: return "group end";
    case LineKind::kBlank: return "blank";
    case LineKind::kOther: return "other";
  }
  return "other";
}

}  // namespace ferrule
