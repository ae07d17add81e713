#ifndef FERRULE_CORE_TEXT_OPS_H_
#define FERRULE_CORE_TEXT_OPS_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ferrule {

// Text operations of the console, the field conversions and the record
// rules. Positions count from 1. Words are runs of characters other than the
// space; only the space (32) separates words. Each result is at most 255
// characters, the longest text the system holds.

std::string RepeatChar(int count, char ch);
std::string CenterText(std::string_view text, int width, char fill);
std::string Trim(std::string_view text);  // blanks (32) only
// Trim as a view into `text`, for the record path, which copies nothing.
// Inline: it runs for every field of every record.
inline std::string_view TrimView(std::string_view text) {
  // Fixed-column fields are padded with blanks to their width, and many
  // are blank throughout: the blanks are skipped eight bytes at a time, and
  // the word that holds the first other byte says where it is.
  size_t b = 0, e = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kBlanks = 0x2020202020202020ULL;
    auto others = [&text](size_t at) {  // the bytes at `at` that are not blanks
      uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      return word ^ kBlanks;
    };
    for (; e - b >= 8; b += 8) {
      if (uint64_t x = others(b)) {
        b += static_cast<size_t>(std::countr_zero(x)) / 8;
        break;
      }
    }
    for (; e - b >= 8; e -= 8) {
      if (uint64_t x = others(e - 8)) {
        e -= static_cast<size_t>(std::countl_zero(x)) / 8;
        return text.substr(b, e - b);
      }
    }
  }
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}
// Letters a-z made upper case; every other byte stays.
std::string ToUpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);

// A number right-aligned in `width` characters (a wider one takes the room
// it needs).
std::string RightAligned(long long n, int width);

// Cuts `text` to at most `n` characters.
inline std::string Cut(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

// The number of words; 0 for an empty or all-space text.
int WordCount(std::string_view text);

// `text` cut to `width` characters, or padded on the right with spaces to
// that width. A width of 0 or less gives an empty text.
std::string PadRight(std::string_view text, int width);

// The gentle substring and insertion. None of them fails: a part
// that begins before the first character starts at the first character (its
// count unchanged), a part that begins after the last character is empty,
// and a count that runs past the end stops at the end.

// Up to `count` characters from position `pos`.
std::string SubText(std::string_view text, long long pos, long long count);
// SubText as a view into `text`.
std::string_view SubTextView(std::string_view text, long long pos, long long count);

// `text` with `insert` put before position `pos` (at the front for a
// position of 1 or less, at the end for one past the last character).
std::string InsertText(std::string_view text, std::string_view insert, long long pos);

// True when `part` occurs in `text` (an empty part occurs everywhere).
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace ferrule

#endif  // FERRULE_CORE_TEXT_OPS_H_
