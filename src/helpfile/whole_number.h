#ifndef FERRULE_HELPFILE_WHOLE_NUMBER_H_
#define FERRULE_HELPFILE_WHOLE_NUMBER_H_

#include <string_view>

namespace ferrule {

// Whole numbers as the help file writes them: an optional sign and decimal
// digits, in the 16-bit signed range -32768 to 32767.

// Converts all of `text`. On success stores the number in *value and
// returns 0. On failure returns the position (from 1) of the first
// character that does not belong to a number, or one past the end when the
// text stops before a digit (an empty text fails at 1); *value is then 0.
// A number outside the 16-bit range fails at position 1, so that no
// shorter number is ever taken out of it.
int ConvertWholeNumber(std::string_view text, int* value);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_WHOLE_NUMBER_H_
