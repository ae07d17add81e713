/*
 * Converts a decimal text to a 16-bit number, reading on after the range is exceeded so that a
 * later wrong character still gives its own position.
 */
#include "helpfile/whole_number.h"

namespace ferrule {

int ConvertWholeNumber(std::string_view text, int* value) {
  *value = 0;
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  size_t first_digit = i;
  long magnitude = 0;
  bool too_big = false;
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (ch < '0' || ch > '9') return static_cast<int>(i) + 1;
    // Capped, so that a long run of digits cannot overflow the sum.
    if (!too_big) magnitude = magnitude * 10 + (ch - '0');
    // 32768 is let through for the sake of -32768; as a positive number it fails the check on n
    // below.
    if (magnitude > 32768) too_big = true;
  }
  if (i == first_digit) return static_cast<int>(i) + 1;
  long n = negative ? -magnitude : magnitude;
  if (too_big || n > 32767) return 1;
  *value = static_cast<int>(n);
  return 0;
}

}  // namespace ferrule
