/*
 * Counts, finds and cuts by 1-based positions. SubText and DeleteText share Clamp, which turns
 * position and count into a 0-based range inside the text; one copies that range, the other what
 * surrounds it. InsertText has no count and clamps its position itself.
 */
#include "fields/text_ops.h"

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
  // An empty range at the end gives SubText nothing and lets DeleteText keep the whole text.
  if (begin >= len || count <= 0) return {size, size};
  // Cutting the count to what is left before adding keeps a huge count from overflowing: size 6,
  // pos 5, count 10 gives begin 4 and end 4 + 2 = 6.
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

int CountChar(std::string_view text, char ch) {
  return static_cast<int>(std::count(text.begin(), text.end(), ch));
}

int PosOfNth(std::string_view text, char ch, int n) {
  if (n <= 0) return 0;
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == ch && ++seen == n) return static_cast<int>(i + 1);
  return static_cast<int>(text.size());
}

std::string PadRight(std::string_view text, int width) {
  if (width <= 0) return {};
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string SubText(std::string_view text, long long pos, long long count) {
  Span s = Clamp(text.size(), pos, count);
  return std::string(text.substr(s.begin, s.end - s.begin));
}

std::string DeleteText(std::string_view text, long long pos, long long count) {
  Span s = Clamp(text.size(), pos, count);
  std::string out(text.substr(0, s.begin));
  out += text.substr(s.end);
  return out;
}

std::string InsertText(std::string_view text, std::string_view insert, long long pos) {
  // The upper bound is one past the last character, so an empty text still has a valid range, 1 to
  // 1.
  long long at = std::clamp(pos, 1LL, static_cast<long long>(text.size()) + 1) - 1;
  std::string out(text);
  out.insert(static_cast<size_t>(at), insert);
  return out;
}

}  // namespace ferrule
