#include "core/line_patterns.h"

#include <algorithm>

#ifdef FERRULE_HAVE_RE2
#include <re2/re2.h>
#endif

namespace ferrule {

#ifdef FERRULE_HAVE_RE2
struct LineRegex::Compiled {
  explicit Compiled(const std::string& expression, const RE2::Options& options)
      : re(expression, options) {}
  RE2 re;
};
#else
struct LineRegex::Compiled {};
#endif

namespace {

using Set = std::bitset<256>;

// What one expression may take to compile and to run: its program and the
// engine's state cache. A few dozen bytes of expression can ask for more
// (nested counted repetitions); such an expression is refused.
constexpr int64_t kMaxExpressionMemory = 2 << 20;

Set Range(unsigned char low, unsigned char high) {
  Set set;
  for (unsigned c = low; c <= high; ++c) set.set(c);
  return set;
}

// A bracket expression from just after its "[": the bytes it allows, and
// the place after its "]"; false for a form left to the engine (a class
// such as [:digit:], an unclosed bracket).
bool ParseBracket(const std::string& e, size_t& i, Set* set) {
  bool negate = i < e.size() && e[i] == '^';
  if (negate) ++i;
  Set allowed;
  bool first = true;
  while (i < e.size() && (first || e[i] != ']')) {
    if (e[i] == '[' && i + 1 < e.size() && (e[i + 1] == ':' || e[i + 1] == '.' || e[i + 1] == '='))
      return false;
    unsigned char low = static_cast<unsigned char>(e[i]);
    if (i + 2 < e.size() && e[i + 1] == '-' && e[i + 2] != ']') {
      unsigned char high = static_cast<unsigned char>(e[i + 2]);
      if (high < low) return false;
      allowed |= Range(low, high);
      i += 3;
    } else {
      allowed.set(low);
      ++i;
    }
    first = false;
  }
  if (i >= e.size()) return false;
  ++i;  // the "]"
  *set = negate ? ~allowed : allowed;
  return true;
}

// What an anchored expression demands of the first columns: one set for
// each of its opening atoms (a byte, an escaped byte, ".", a bracket) that
// stands once or a fixed number of times ({n}); an atom that may repeat
// (+, {n,}, {n,m}) counts its least number and ends the opening, one that
// may be absent (*, ?, {0...}) ends it before itself. *whole: the opening is
// the entire expression (perhaps closed by ".*"). An alternation anywhere,
// a group, a closing "$" or an escape the engine reads its own way gives
// what was read before it.
[[maybe_unused]] FixedColumns Opening(const std::string& e, bool* whole) {
  FixedColumns fixed;
  *whole = false;
  if (e.empty() || e[0] != '^' || e.find('|') != std::string::npos) return fixed;
  size_t i = 1;
  while (i < e.size()) {
    // A closing "$" fixes the length: the engine tests it.
    if (e[i] == '$' && i + 1 == e.size()) break;
    if (e.compare(i, std::string::npos, ".*") == 0) {
      *whole = true;
      break;
    }
    Set set;
    size_t next = i;
    const char c = e[i];
    if (c == '[') {
      ++next;
      if (!ParseBracket(e, next, &set)) break;
    } else if (c == '.') {
      set.set();
      ++next;
    } else if (c == '\\') {
      if (i + 1 >= e.size()) break;
      const char escaped = e[i + 1];
      if ((escaped >= 'a' && escaped <= 'z') || (escaped >= 'A' && escaped <= 'Z') ||
          (escaped >= '0' && escaped <= '9'))
        break;
      set.set(static_cast<unsigned char>(escaped));
      next += 2;
    } else if (std::string_view("()*+?{}^$]").find(c) != std::string_view::npos) {
      break;
    } else {
      set.set(static_cast<unsigned char>(c));
      ++next;
    }
    // The atom's repetition.
    int least = 1;
    bool more = false;
    if (next < e.size() && (e[next] == '*' || e[next] == '?')) {
      least = 0;
      more = true;
    } else if (next < e.size() && e[next] == '+') {
      more = true;
      ++next;
    } else if (next < e.size() && e[next] == '{') {
      const size_t close = e.find('}', next);
      if (close == std::string::npos) break;
      const std::string inside = e.substr(next + 1, close - next - 1);
      const size_t comma = inside.find(',');
      const std::string low = inside.substr(0, comma);
      if (low.empty() || low.size() > 3 || low.find_first_not_of("0123456789") != std::string::npos)
        break;
      least = std::stoi(low);
      more = comma != std::string::npos;
      next = close + 1;
    }
    for (int n = 0; n < least; ++n) fixed.allowed.push_back(set);
    if (more) break;
    i = next;
    if (i == e.size()) *whole = true;
  }
  fixed.min_length = fixed.allowed.size();
  return fixed;
}

bool AnyMatches(const std::vector<LinePattern>& patterns, std::string_view line) {
  for (const LinePattern& p : patterns)
    if (Matches(p, line)) return true;
  return false;
}

bool AllBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The forms that POSIX and GNU read one way and the engine another, or
// not at all: a "{" that does not open a whole interval ({n}, {n,},
// {n,m}), which the engine would take for a letter where it is most likely
// a repetition mistyped, and the word and text anchors \< \> \` \'. Each is
// refused with what to write instead, so that no expression matches other
// lines than it did.
bool ReadsAsWritten(const std::string& e, std::string* why) {
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i] == '\\') {
      if (i + 1 < e.size() && std::string_view("<>`'").find(e[i + 1]) != std::string_view::npos) {
        *why = e.substr(i, 2) + " is not matched: use \\b";
        return false;
      }
      ++i;
      continue;
    }
    if (e[i] == '[') {
      size_t j = i + 1;
      if (j < e.size() && e[j] == '^') ++j;
      if (j < e.size() && e[j] == ']') ++j;
      while (j < e.size() && e[j] != ']') {
        const bool named = e[j] == '[' && j + 1 < e.size() &&
                           std::string_view(":.=").find(e[j + 1]) != std::string_view::npos;
        const size_t close = named ? e.find(std::string{e[j + 1], ']'}, j + 2) : std::string::npos;
        j = close == std::string::npos ? j + 1 : close + 2;
      }
      i = j;
      continue;
    }
    if (e[i] != '{') continue;
    const size_t close = e.find('}', i);
    const std::string inside =
        close == std::string::npos ? std::string() : e.substr(i + 1, close - i - 1);
    const size_t comma = inside.find(',');
    const std::string low = inside.substr(0, comma);
    const std::string high = comma == std::string::npos ? "" : inside.substr(comma + 1);
    auto digits = [](const std::string& t) {
      return t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (close != std::string::npos && low.empty() && comma != std::string::npos && digits(high) &&
        !high.empty()) {
      *why = "repetition {" + inside + "}: write {0" + inside + "}";
      return false;
    }
    if (close == std::string::npos || low.empty() || !digits(low) || !digits(high)) {
      *why =
          "repetition not closed: " + e.substr(i, close == std::string::npos ? 8 : close - i + 1);
      return false;
    }
    i = close;
  }
  return true;
}

#ifdef FERRULE_HAVE_RE2
// The engine's refusal, in the words a help file's author needs.
std::string EngineRefusal(const RE2& re) {
  switch (re.error_code()) {
    case RE2::ErrorBadEscape:
      if (re.error_arg().size() == 2 && re.error_arg()[1] >= '1' && re.error_arg()[1] <= '9')
        return "back-references are not matched: " + re.error_arg();
      break;
    case RE2::ErrorRepeatSize: return "repetition too large: " + re.error_arg();
    case RE2::ErrorPatternTooLarge: return "expression too large";
    default: break;
  }
  return re.error();
}
#endif

}  // namespace

std::shared_ptr<const LineRegex> LineRegex::Compile(const std::string& expression,
                                                    std::string* error) {
  std::string why;
  if (!ReadsAsWritten(expression, &why)) {
    if (error) *error = why;
    return nullptr;
  }
#ifdef FERRULE_HAVE_RE2
  // POSIX extended syntax over single bytes: a report line is code page 437,
  // one byte a column. The engine runs in time linear in the line and
  // within max_mem, whatever the expression; GNU's \w, \s and \b are kept.
  RE2::Options options;
  options.set_posix_syntax(true);
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_perl_classes(true);
  options.set_word_boundary(true);
  options.set_log_errors(false);
  options.set_max_mem(kMaxExpressionMemory);
  std::shared_ptr<LineRegex> compiled(new LineRegex());
  compiled->compiled_ = std::make_unique<Compiled>(expression, options);
  const RE2& re = compiled->compiled_->re;
  if (!re.ok()) {
    if (error) *error = EngineRefusal(re);
    return nullptr;
  }
  compiled->opening_ = Opening(expression, &compiled->whole_);
  return compiled;
#else
  if (error) *error = "no engine in this build";
  return nullptr;
#endif
}

bool LineRegex::Available() {
#ifdef FERRULE_HAVE_RE2
  return true;
#else
  return false;
#endif
}

LineRegex::~LineRegex() = default;

bool LineRegex::Matches(std::string_view line) const {
  if (!opening_.Matches(line)) return false;
  if (whole_) return true;
#ifdef FERRULE_HAVE_RE2
  return RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), compiled_->re);
#else
  return false;
#endif
}

void CompileColumnTests(LinePattern& pattern) {
  FixedColumns& fixed = pattern.columns;
  fixed = {};
  auto at = [&fixed](size_t column) -> Set& {
    while (fixed.allowed.size() <= column) fixed.allowed.push_back(Set{}.set());
    return fixed.allowed[column];
  };
  using H = ColumnTest::Holds;
  for (const ColumnTest& t : pattern.tests) {
    if (t.holds == H::kText) {
      const size_t first = static_cast<size_t>(t.first - 1);
      for (size_t n = 0; n < t.text.size(); ++n)
        at(first + n) &= Set{}.set(static_cast<unsigned char>(t.text[n]));
      fixed.min_length = std::max(fixed.min_length, first + t.text.size());
      continue;
    }
    Set set;
    switch (t.holds) {
      case H::kDigit: set = Range('0', '9'); break;
      case H::kLetter: set = Range('a', 'z') | Range('A', 'Z'); break;
      case H::kBlank: set.set(' '); break;
      case H::kNonBlank: set = ~Set{}.set(' '); break;
      case H::kText: break;
    }
    for (int col = t.first; col <= t.last; ++col) at(static_cast<size_t>(col - 1)) &= set;
  }
}

bool Matches(const LinePattern& pattern, std::string_view line) {
  if (pattern.regex) return pattern.regex->Matches(line);
  return pattern.columns.Matches(line);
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
