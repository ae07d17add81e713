#include "fields/conversions.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool AllDigits(std::string_view text) {
  for (char ch : text)
    if (!IsDigit(ch)) return false;
  return true;
}

// The length of the ZIP+4 that ends `text` (ddddd-dddd, or nine digits), a
// whole number of its own: not preceded by another digit. 0 for none.
size_t TrailingZipPlusFour(std::string_view text) {
  for (const size_t length : {size_t{10}, size_t{9}}) {
    if (text.size() < length) continue;
    const std::string_view zip = text.substr(text.size() - length);
    if (zip.size() == 9
            ? !AllDigits(zip)
            : !AllDigits(zip.substr(0, 5)) || zip[5] != '-' || !AllDigits(zip.substr(6)))
      continue;
    if (text.size() == length || !IsDigit(text[text.size() - length - 1])) return length;
  }
  return 0;
}

bool IsZipPlusFour(std::string_view text) {
  return TrailingZipPlusFour(text) == text.size() && !text.empty();
}

bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Words that are written in capitals whole: the numerals of a name's
// generation and the legal forms of a company.
bool IsCapitalsWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {"II", "III", "IV", "LLC", "LLP", "PLLC"};
  // Most words are longer than any of them.
  if (word.size() < 2 || word.size() > 4) return false;
  for (std::string_view w : kWords) {
    if (w.size() != word.size()) continue;
    size_t i = 0;
    while (i < w.size() && AsciiUpper(word[i]) == w[i]) ++i;
    if (i == w.size()) return true;
  }
  return false;
}

// One part of a name between hyphens, lowered by the mixed case but for its
// first letter: O'NEIL is O'Neil, D'AMICO D'Amico and MCKINNEY McKinney. An
// apostrophe after more than one letter is a possessive (JOHN'S stays
// John's), and Mc takes a capital only before two letters or more.
void RaiseNamePart(char* part, size_t size) {
  if (size >= 3 && IsAsciiLetter(part[0]) && part[1] == '\'' && IsAsciiLetter(part[2]))
    part[2] = AsciiUpper(part[2]);
  if (size >= 4 && part[0] == 'M' && part[1] == 'c' && IsAsciiLetter(part[2]) &&
      IsAsciiLetter(part[3]))
    part[2] = AsciiUpper(part[2]);
}

// The capitals the mixed case owes to names, after each word was lowered
// but for its first letter: a letter after a hyphen (SMITH-JONES is
// Smith-Jones), the parts RaiseNamePart raises, and the words of
// IsCapitalsWord (Smith III, Acme, LLC).
void RaiseNameCapitals(std::string& text) {
  size_t word = 0;
  while (word < text.size()) {
    size_t end = word;
    while (end < text.size() && !IsWordDelimiter(text[end])) ++end;
    const std::string_view whole(text.data() + word, end - word);
    if (IsCapitalsWord(whole)) {
      for (size_t i = word; i < end; ++i) text[i] = AsciiUpper(text[i]);
    } else {
      // From hyphen to hyphen: few words hold one.
      for (size_t part = word;;) {
        const void* hyphen = std::memchr(text.data() + part, '-', end - part);
        const size_t i = hyphen ? static_cast<const char*>(hyphen) - text.data() : end;
        RaiseNamePart(text.data() + part, i - part);
        if (i == end) break;
        if (i + 1 < end && i > word) text[i + 1] = AsciiUpper(text[i + 1]);
        part = i + 1;
      }
    }
    word = end + 1;
  }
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
  RaiseNameCapitals(out);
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

bool FormatPhone(std::string_view text, std::string& out, std::string_view local_code) {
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
  bool area_code = false;
  if (!local_code.empty() && std::string_view(digits, n).starts_with(local_code)) {
    from = local_code.size();
    area_code = true;
  }
  std::string_view number(digits + from, n - from);
  // Seven characters are taken for a local number as they stand.
  if (number.size() == 7) {
    AssignMarked(out, number, {{3, '-'}});
    return area_code;
  }

  // A number in one of the common forms has come in as ddd-ddd-dddd, so
  // "(504) ddd-dddd" loses its local area code as 504-ddd-dddd does, and
  // "(318)ddd-dddd" is (318)ddd-dddd. Other texts are cleaned below.

  for (size_t i = from; i < n; ++i)
    if (!IsDigit(digits[i])) digits[i] = ' ';
  number = TrimView(number);
  switch (number.size()) {
    case 7: AssignMarked(out, number, {{3, '-'}}); return area_code;
    case 8: AssignMarked(out, number, {{1, '-'}, {4, '-'}}); return area_code;
    case 10: AssignMarked(out, number, {{0, '('}, {3, ')'}, {6, '-'}}); return true;
    case 11: AssignMarked(out, number, {{1, '('}, {4, ')'}, {7, '-'}}); return true;
    default: out.assign(number); return area_code;
  }
}

std::string FormatPhone(std::string_view text) {
  std::string out;
  (void)FormatPhone(text, out);
  return out;
}

void FormatZip(std::string_view text, bool zp_rule, std::string* before, std::string& out) {
  if (text.size() == 5 || !zp_rule || IsZipPlusFour(text)) {
    out.assign(text);
    return;
  }
  if (!before) {
    out.clear();
    return;
  }
  std::string& prev = *before;
  size_t start = prev.size();
  if (const size_t plus_four = TrailingZipPlusFour(prev); plus_four != 0) {
    start -= plus_four;
    out.assign(prev, start);
  } else {
    while (prev.size() - start < 6 && start > 0 && IsDigit(prev[start - 1])) --start;
    out.assign(prev, start);
    if (out.size() != 5) return;
  }
  prev.erase(start > 0 ? start - 1 : 0);  // with the separator before
}

std::string FormatZip(std::string_view text, bool zp_rule, std::string* before) {
  std::string out;
  FormatZip(text, zp_rule, before, out);
  return out;
}

void ToUpperCaseCp437(std::string_view text, std::string& out) {
  out.assign(text);
  char* p = out.data();
  const size_t n = out.size();
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen characters at a time where they all lie below 128, where 'a' to
  // 'z' are the only letters to raise: most of every upper-case field.
  const __m128i before_a = _mm_set1_epi8('a' - 1);
  const __m128i after_z = _mm_set1_epi8('z' + 1);
  const __m128i case_bit = _mm_set1_epi8(0x20);
  for (; i + 16 <= n; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(bytes) != 0) {
      for (size_t j = i; j < i + 16; ++j) p[j] = Cp437Upper(p[j]);
      continue;
    }
    // Below 128 the signed comparisons order the bytes as they are.
    const __m128i small =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, before_a), _mm_cmplt_epi8(bytes, after_z));
    bytes = _mm_sub_epi8(bytes, _mm_and_si128(small, case_bit));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), bytes);
  }
#endif
  for (; i < n; ++i) p[i] = Cp437Upper(p[i]);
}

}  // namespace ferrule
