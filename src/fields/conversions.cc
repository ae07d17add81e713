#include "fields/conversions.h"

#include <cstdint>
#include <initializer_list>

#include "core/console.h"
#include "core/text_ops.h"
#include "platform/cp437.h"

namespace ferrule {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The word delimiters all lie below 64: one bit each of a mask, so that the
// test, run for every character of every mixed-case field, needs no branch.
constexpr uint64_t kWordDelimiters =
    1ULL << ' ' | 1ULL << '#' | 1ULL << '(' | 1ULL << ',' | 1ULL << '.' | 1ULL << ':' | 1ULL << ';';

bool IsWordDelimiter(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return byte < 64 && (kWordDelimiters >> byte & 1) != 0;
}

bool IsHomePhone(const RunState& run, int index) { return index == run.settings.roles[kHPhone]; }

// A mark and the position in the text before which it goes.
struct Mark {
  size_t before;
  char ch;
};

// `text` with the marks put in (positions ascending), into `out`.
void AssignMarked(std::string& out, std::string_view text, std::initializer_list<Mark> marks) {
  out.clear();
  size_t from = 0;
  for (const Mark& mark : marks) {
    out += text.substr(from, mark.before - from);
    out += mark.ch;
    from = mark.before;
  }
  out += text.substr(from);
}

// The common ways of writing a ten-digit number, with or without a
// country code 1: (ddd) ddd-dddd, (ddd)ddd-dddd, ddd.ddd.dddd,
// ddd ddd dddd, ddd-ddd-dddd, each after 1 or +1 and a blank, dash or
// point. Such a number is written into `canonical` as ddd-ddd-dddd or
// 1-ddd-ddd-dddd (at most 14 characters), the form the conversion reads
// whole; the result is its length, 0 for a text of any other form.
size_t CanonicalPhone(std::string_view text, char* canonical) {
  size_t i = 0, n = 0;
  auto digits = [&](size_t count) {
    for (size_t k = 0; k < count; ++k, ++i) {
      if (i >= text.size() || !IsDigit(text[i])) return false;
      canonical[n++] = text[i];
    }
    return true;
  };
  auto separator = [&](bool required) {
    if (i < text.size() && (text[i] == ' ' || text[i] == '-' || text[i] == '.')) {
      ++i;
      return true;
    }
    return !required;
  };
  if (text.starts_with("+1") || (text.size() > 1 && text[0] == '1' && !IsDigit(text[1]))) {
    i = text[0] == '+' ? 2 : 1;
    canonical[n++] = '1';
    canonical[n++] = '-';
    separator(false);
  }
  if (i < text.size() && text[i] == '(') {
    ++i;
    if (!digits(3) || i >= text.size() || text[i++] != ')') return 0;
    separator(false);
  } else if (!digits(3) || !separator(true)) {
    return 0;
  }
  canonical[n++] = '-';
  if (!digits(3) || !separator(true)) return 0;
  canonical[n++] = '-';
  if (!digits(4) || i != text.size()) return 0;
  return n;
}

}  // namespace

void ToMixedCase(std::string_view text, std::string& out) {
  out.assign(text);
  if (out.empty()) return;
  // The accented capitals of code page 437 count as letters, so that
  // THÉRIOT gives Thériot and not ThÉriot.
  out[0] = Cp437Upper(out[0]);
  // A capital is lowered when the character before it is in the same word.
  bool in_word = !IsWordDelimiter(out[0]);
  for (size_t i = 1; i < out.size(); ++i) {
    const char ch = out[i];
    if (in_word) out[i] = Cp437Lower(ch);
    in_word = !IsWordDelimiter(ch);
  }
}

std::string ToMixedCase(std::string_view text) {
  std::string out;
  ToMixedCase(text, out);
  return out;
}

void FormatNineDigits(std::string_view text, std::string& out) {
  if (text.size() == 9) {
    AssignMarked(out, text, {{3, '-'}, {5, '-'}});
  } else {
    out.assign(text);
  }
}

std::string FormatNineDigits(std::string_view text) {
  std::string out;
  FormatNineDigits(text, out);
  return out;
}

void FormatPhone(RunState& run, std::string_view text, int index, std::string& out) {
  // Built in a buffer on the stack: a telephone field is converted in every
  // record, and its text is at most a field's 255 characters.
  char digits[256];
  size_t n = 0;
  char canonical[16];
  if (const size_t length = CanonicalPhone(text, canonical); length != 0)
    text = std::string_view(canonical, length);
  for (char ch : text.substr(0, sizeof digits))
    if (ch != '-') digits[n++] = ch;
  size_t from = 0;
  if (std::string_view(digits, n).starts_with(kLocalAreaCode)) {
    from = kLocalAreaCode.size();
    if (IsHomePhone(run, index)) run.record.area_code = true;
  }
  std::string_view number(digits + from, n - from);
  // Seven characters are taken for a local number as they stand.
  if (number.size() == 7) return AssignMarked(out, number, {{3, '-'}});

  // A number in one of the common forms has come in as ddd-ddd-dddd, so
  // "(504) ddd-dddd" loses its local area code as 504-ddd-dddd does, and
  // "(318)ddd-dddd" is (318)ddd-dddd. Other texts are cleaned below.

  for (size_t i = from; i < n; ++i)
    if (!IsDigit(digits[i])) digits[i] = ' ';
  number = TrimView(number);
  switch (number.size()) {
    case 7: return AssignMarked(out, number, {{3, '-'}});
    case 8: return AssignMarked(out, number, {{1, '-'}, {4, '-'}});
    case 10:
      if (IsHomePhone(run, index)) run.record.area_code = true;
      return AssignMarked(out, number, {{0, '('}, {3, ')'}, {6, '-'}});
    case 11:
      if (IsHomePhone(run, index)) run.record.area_code = true;
      return AssignMarked(out, number, {{1, '('}, {4, ')'}, {7, '-'}});
    default: out.assign(number); return;
  }
}

std::string FormatPhone(RunState& run, std::string_view text, int index) {
  std::string out;
  FormatPhone(run, text, index, out);
  return out;
}

void FormatZip(RunState& run, std::string_view text, int index, std::string& out) {
  if (text.size() == 5 || !run.settings.rules[kRuleZP]) {
    out.assign(text);
    return;
  }
  // Entry 0 is never filled by the help file: a zip in first place has no
  // field before it.
  const bool has_prev = index > 1 && index <= kMaxFields + 1;
  if (!has_prev) {
    out.clear();
    return;
  }
  std::string& prev = run.record.values[static_cast<size_t>(index - 1)];
  size_t start = prev.size();
  while (prev.size() - start < 6 && start > 0 && IsDigit(prev[start - 1])) --start;
  out.assign(prev, start);
  if (out.size() == 5) prev.erase(start > 0 ? start - 1 : 0);  // with the separator before
}

std::string FormatZip(RunState& run, std::string_view text, int index) {
  std::string out;
  FormatZip(run, text, index, out);
  return out;
}

void ToUpperCaseCp437(std::string_view text, std::string& out) {
  out.assign(text);
  for (char& ch : out) ch = Cp437Upper(ch);
}

}  // namespace ferrule
