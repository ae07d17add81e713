#ifndef FERRULE_FIELDS_TEXT_OPS_H_
#define FERRULE_FIELDS_TEXT_OPS_H_

#include <string>
#include <string_view>

namespace ferrule {

// Text operations of the field conversions and the record rules. Positions
// count from 1. Words are runs of characters other than the space; only the
// space (32) separates words. Trim is in driver/console.h.

// The number of words; 0 for an empty or all-space text.
int WordCount(std::string_view text);

// How often `ch` occurs in `text`.
int CountChar(std::string_view text, char ch);

// The position of the n-th occurrence of `ch`; the text's length when there
// are fewer than n occurrences; 0 when n is 0 or less.
int PosOfNth(std::string_view text, char ch, int n);

// `text` cut to `width` characters, or padded on the right with spaces to
// that width. A width of 0 or less gives an empty text.
std::string PadRight(std::string_view text, int width);

// The gentle substring, deletion and insertion. None of them fails: a part
// that begins before the first character starts at the first character (its
// count unchanged), a part that begins after the last character is empty,
// and a count that runs past the end stops at the end.

// Up to `count` characters from position `pos`.
std::string SubText(std::string_view text, long long pos, long long count);

// `text` without the `count` characters from position `pos`.
std::string DeleteText(std::string_view text, long long pos, long long count);

// `text` with `insert` put before position `pos` (at the front for a
// position of 1 or less, at the end for one past the last character).
std::string InsertText(std::string_view text, std::string_view insert, long long pos);

// True when `part` occurs in `text` (an empty part occurs everywhere).
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace ferrule

#endif  // FERRULE_FIELDS_TEXT_OPS_H_
