#ifndef FERRULE_OUTPUT_SHEET_CELLS_H_
#define FERRULE_OUTPUT_SHEET_CELLS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrule {

// What a workbook cell holds for a field's value; a workbook keeps each
// cell's type, so no importer has to guess it.
enum class CellKind {
  kEmpty,   // an empty value: no cell at all
  kText,    // the value as the other formats hold it
  kNumber,  // `number`: a numeric field's value that is a number
  kDate,    // `serial`: a D field's value that is a real calendar date
};

struct SheetCell {
  CellKind kind = CellKind::kEmpty;
  std::string number;  // kNumber: the number in its shortest form
  int64_t serial = 0;  // kDate: days from 30 December 1899
};

// The cell of `value` in a field of type letter `type`:
// - every text field (D H L M S T U Z) but D is text, whatever it looks like
//   (02134, 1E100, TRUE, =HOLD CHECK=, NA, 10%, 1/2);
// - a numeric field's plain or grouped number (cell_values.h) is a number,
//   written in its shortest form: no grouping commas, no sign "+", no
//   leading zeros, no trailing zeros after the point, no point with nothing
//   after it, a "0" before a point that begins it, no "-" on a zero
//   ("12,400." gives 12400, "-.5" gives -0.5, "0012.50" 12.5, "00104501"
//   104501); a number of more significant digits than a spreadsheet holds
//   exactly (15) stays text, as does anything else;
// - a D field's date, as date normalisation leaves it (month/day/year of
//   one or two digits each, or a four-digit year) or as the origin-date
//   stamp writes it (day, month name, year: 5 JAN 90), is a date when the
//   day exists in that month; anything else (02/31/89, 00/00/00, 1289)
//   stays text. `noted_year` is the year the date conversion read
//   (CurrentRecord::date_years): a two-digit year it agrees with takes its
//   century, so 7/4/28 from the report's 7/4/1928 is a day of 1928; without
//   one (kNoDateYear) the pivot of FullYear decides.
SheetCell CellOf(char type, std::string_view value, int noted_year = 0);

// The four-digit year of a date's year as written: a two-digit year (0 to
// 99) by the century pivot the field conversions use (FullYearOfTwoDigitYear:
// 00-29 as 2000-2029, 30-99 as 1930-1999); any other number as it stands.
int FullYear(int year);

// Days from 30 December 1899 to the date, as spreadsheets count them
// (which hold 1900 a leap year: dates before 1 March 1900 count one less).
// REQUIRES: a valid date from 1 January 1900 on.
int64_t DateSerial(int year, int month, int day);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_SHEET_CELLS_H_
