/*
 * Works out the type letter of a column from the text cut out of it. GuessType drops the empty
 * values, then tries date, phone, zip, number and name in that order and returns the first type
 * that enough values fit, else 'U'. The LooksLike tests judge one value at a time and keep no
 * state between calls. Dates and numbers are put to NormaliseDate and ShapeNumericValue rather
 * than matched here.
 */
#include "driver/authoring/draft_values.h"

#include <algorithm>

#include "core/log_sink.h"
#include "core/text_ops.h"
#include "fields/dates.h"
#include "output/cell_values.h"

namespace ferrule {

namespace {

constexpr double kMost = 0.8;  // "nearly all" values of a column
constexpr size_t kVinLength = 17;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

bool AllDigits(std::string_view v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), IsDigit);
}

// Counts the lines a date's reading would log: none for a date it reads.
class CountingLog final : public LogSink {
 public:
  void Text(std::string_view) override { ++lines; }
  void Line(std::string_view) override { ++lines; }
  int lines = 0;
};

// The cast comes first because a plain char may be signed, and bytes from 0x80 would then compare
// as negative.
bool IsOtherLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 ||
         (b > 0 && b < ' ' && c != '\t' && c != '\f' && c != '\r' && c != '\n' && b != 26);
}

bool LooksLikeCapitalName(std::string_view v) {
  bool letter = false;
  for (char c : v) {
    // A letter code page 437 has above the ASCII ones (an accented
    // capital), or the stand-in byte below the blank of one it lacks (read
    // in --input-charset), counts as a capital.
    if (IsUpper(c) || IsOtherLetter(c))
      letter = true;
    else if (IsDigit(c) || IsLower(c) ||
             std::string_view(" ,.'&-").find(c) == std::string_view::npos)
      return false;
  }
  // False for an empty value or one of punctuation alone, such as "--".
  return letter;
}

}  // namespace

bool LooksLikeDate(std::string_view v) {
  if (v.size() < 6 || v.size() > 20 || std::none_of(v.begin(), v.end(), IsDigit)) return false;
  // Bare digits go on to the date reader only at 6 or 8 long, so a 7-digit number is never a date.
  if (AllDigits(v) && v.size() != 6 && v.size() != 8) return false;
  CountingLog log;
  (void)NormaliseDate(v, false, 0, log);
  // The reading itself is dropped; only the count of logged lines decides.
  return log.lines == 0;
}

bool WrittenAsDate(std::string_view v) {
  if (!LooksLikeDate(v)) return false;
  return std::any_of(v.begin(), v.end(), [](char c) { return !IsDigit(c); });
}

bool LooksLikePhone(std::string_view v) {
  int digits = 0;
  for (char c : v) {
    if (IsDigit(c))
      ++digits;
    else if (c != '-' && c != '(' && c != ')' && c != ' ' && c != '.')
      return false;
  }
  // "555-1234" passes with 7 digits and a dash; "5551234" does not.
  return (digits == 7 || digits == 10 || digits == 11) &&
         (v.find('-') != std::string_view::npos || v.find('(') != std::string_view::npos);
}

bool LooksLikeZip(std::string_view v) {
  return (v.size() == 5 && AllDigits(v)) || (v.size() == 9 && AllDigits(v)) ||
         (v.size() == 10 && v[5] == '-' && AllDigits(v.substr(0, 5)) && AllDigits(v.substr(6)));
}

size_t TrailingZipLength(std::string_view v) {
  // The size test must stay first: it keeps the unsigned index from wrapping. "TULSA OK 74101"
  // gives 5.
  for (size_t n : {size_t{10}, size_t{9}, size_t{5}})
    if (v.size() > n + 1 && v[v.size() - n - 1] == ' ' && LooksLikeZip(v.substr(v.size() - n)))
      return n;
  return 0;
}

bool LooksLikeNumber(std::string_view v) { return !ShapeNumericValue(v).as_text; }

bool LooksLikeVin(std::string_view v) {
  if (v.size() != kVinLength) return false;
  bool digit = false, letter = false;
  for (char c : v) {
    if (IsDigit(c))
      digit = true;
    else if (IsUpper(c) && c != 'I' && c != 'O' && c != 'Q')
      letter = true;
    else
      return false;
  }
  return digit && letter;
}

// Order is kept but positions are not, so an index into the result need not be the record's.
std::vector<std::string> NonEmpty(const std::vector<std::string>& values) {
  std::vector<std::string> out;
  for (const std::string& v : values)
    if (!v.empty()) out.push_back(v);
  return out;
}

char GuessType(const std::vector<std::string>& all, const std::string& name, bool* sure) {
  const std::vector<std::string> values = NonEmpty(all);
  if (sure) *sure = true;
  if (values.empty()) return 'U';
  auto any = [&](auto test) { return std::any_of(values.begin(), values.end(), test); };
  // With 9 of 10 values fitting, the type stands but *sure turns false.
  auto held = [&](double share, char type) {
    if (sure && share < 1.0) *sure = false;
    return type;
  };
  // One value must hold a non-digit, or a column of plain 6-digit numbers could pass for dates.
  if (const double s = Share(values, LooksLikeDate); s >= kMost && any(WrittenAsDate))
    return held(s, 'D');
  if (const double s = Share(values, LooksLikePhone); s >= kMost) return held(s, 'H');
  // Five digits alone prove little, so the title must say ZIP or some value be ten characters
  // long.
  if (const double s = Share(values, LooksLikeZip);
      s >= kMost && (Contains(ToUpperCase(name), "ZIP") ||
                     any([](const std::string& v) { return v.size() == 10; })))
    return held(s, 'Z');
  // No share is forgiven here: one value that is not a number rules out 'N'.
  if (Share(values, LooksLikeNumber) == 1.0) return 'N';
  if (Share(values, LooksLikeCapitalName) == 1.0 && Share(values, [](const std::string& v) {
                                                      return v.find(' ') != std::string::npos ||
                                                             v.find(',') != std::string::npos;
                                                    }) >= 0.5)
    return 'M';
  return 'U';
}

}  // namespace ferrule
