#ifndef FERRULE_CORE_CENTURY_H_
#define FERRULE_CORE_CENTURY_H_

namespace ferrule {

// The century pivot of two-digit years: 00 to 29 are taken as 2000 to 2029,
// 30 to 99 as 1930 to 1999 (the rule the common spreadsheets apply to a
// typed two-digit year).
inline constexpr int kCenturyPivot = 30;

// The full year of a two-digit year (0 to 99) by kCenturyPivot; any other
// number is returned unchanged. Every writer of four-digit years uses this
// (the dates of the field conversions, the workbook's date cells), so that
// a date comes out in one century whatever the output.
inline int FullYearOfTwoDigitYear(int year) {
  if (year < 0 || year > 99) return year;
  return year < kCenturyPivot ? 2000 + year : 1900 + year;
}

}  // namespace ferrule

#endif  // FERRULE_CORE_CENTURY_H_
