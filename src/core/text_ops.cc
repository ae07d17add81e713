/*
 * Cuts, pads, centres and counts words in byte strings so that a position or width out of range
 * gives a shorter or empty text, not an exception. The substring calls share Clamp, which turns a
 * position counted from 1 into a range from 0. No call leaves state for the next.
 */
#include "core/text_ops.h"

#include <algorithm>

namespace ferrule {

namespace {

// The 0-based range [begin, end) of the part at `pos` of `count` characters,
// clamped into the text as the gentle operations promise.
struct Span {
  size_t begin = 0;
  size_t end = 0;
};

Span Clamp(size_t size, long long pos, long long count) {
  long long len = static_cast<long long>(size);
  long long begin = std::max(pos, 1LL) - 1;
  // A start at or past the end becomes {size, size}, which substr takes as an empty part; a larger
  // start would make it throw.
  if (begin >= len || count <= 0) return {size, size};
  // The count is limited before it is added, so a huge one cannot overflow: size 6, position 5,
  // count 10 give begin 4 and end 4 + 2 = 6.
  long long end = begin + std::min(count, len - begin);
  return {static_cast<size_t>(begin), static_cast<size_t>(end)};
}

}  // namespace

int WordCount(std::string_view text) {
  int words = 0;
  bool in_word = false;
  for (char ch : text) {
    if (ch == ' ') {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++words;
    }
  }
  return words;
}

std::string PadRight(std::string_view text, int width) {
  if (width <= 0) return {};
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string SubText(std::string_view text, long long pos, long long count) {
  return std::string(SubTextView(text, pos, count));
}

std::string_view SubTextView(std::string_view text, long long pos, long long count) {
  Span s = Clamp(text.size(), pos, count);
  return text.substr(s.begin, s.end - s.begin);
}

std::string InsertText(std::string_view text, std::string_view insert, long long pos) {
  long long at = std::clamp(pos, 1LL, static_cast<long long>(text.size()) + 1) - 1;
  std::string out(text);
  out.insert(static_cast<size_t>(at), insert);
  return out;
}

std::string RepeatChar(int count, char ch) {
  if (count <= 0) return {};
  return std::string(static_cast<size_t>(std::min(count, 255)), ch);
}

std::string CenterText(std::string_view text, int width, char fill) {
  if (width <= 0) return {};
  size_t w = static_cast<size_t>(width);
  if (text.size() > w) return std::string(text.substr(0, w));
  // Both margins get pad + 1, then the right one is cut: 19 characters in 36 give pad 8 and 9 + 19
  // + 9 = 37, so 9 stay left and 8 right.
  int pad = (width - static_cast<int>(text.size())) / 2;
  std::string out = RepeatChar(pad + 1, fill);
  out += text;
  out += RepeatChar(pad + 1, fill);
  out.resize(std::min(out.size(), w), fill);
  return out;
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string ToUpperCase(std::string_view text) {
  std::string out(text);
  UpperCaseInPlace(out);
  return out;
}

void UpperCaseInPlace(std::string& text) {
  // Without a branch, so the compiler does many bytes at a step: upper-case
  // fields are converted in every record.
  for (char& ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // Bytes below 'a' wrap to large values, so one comparison tests both ends: 'm' gives 12 and
    // loses 32, '@' gives 223 and stays.
    ch = static_cast<char>(byte - (static_cast<unsigned char>(byte - 'a') < 26 ? 32 : 0));
  }
}

std::string RightAligned(long long n, int width) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  return digits;
}

}  // namespace ferrule
