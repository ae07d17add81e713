#ifndef FERRULE_DRIVER_DRAFT_VALUES_H_
#define FERRULE_DRIVER_DRAFT_VALUES_H_

#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

// What a draft reads from a column's values: the tests behind its type
// letters and roles.

// A date a run reads (any form NormaliseDate takes without replacing it),
// written with separators or a month name: 04/02/91, 4/2/1991, 02-APR-91,
// 1991-04-02, APR 2 1991; and the bare MMDDYY or MMDDYYYY forms.
bool LooksLikeDate(std::string_view v);
// A date that no number could be: one with a separator or a month name.
bool WrittenAsDate(std::string_view v);
// 7, 10 or 11 digits written with a dash or parentheses.
bool LooksLikePhone(std::string_view v);
// Five digits, ddddd-dddd, or nine digits.
bool LooksLikeZip(std::string_view v);
// The length of the zip code that ends `v` after a blank (5 or 10 digits
// and a dash, or 9 digits), 0 when none does.
size_t TrailingZipLength(std::string_view v);
// A number as the writers take one: grouping commas, a sign, an accounting
// negative ("(1,204.50)", "268.10-").
bool LooksLikeNumber(std::string_view v);
// 17 characters of the VIN alphabet (capitals but I, O and Q, and digits),
// with digits and letters both.
bool LooksLikeVin(std::string_view v);

// The type letter the values suggest: D dates, H telephone numbers, Z zip
// codes, N numbers, M names in capitals, else U. `name` is the column's
// title, which tells zips from other five-digit numbers. `sure`, when
// given, is set false when the letter holds for fewer than all values.
char GuessType(const std::vector<std::string>& values, const std::string& name,
               bool* sure = nullptr);

// The share of `values` for which `test` holds; 0 for none.
template <typename Test>
double Share(const std::vector<std::string>& values, Test test) {
  if (values.empty()) return 0;
  size_t n = 0;
  for (const std::string& v : values)
    if (test(v)) ++n;
  return static_cast<double>(n) / static_cast<double>(values.size());
}

std::vector<std::string> NonEmpty(const std::vector<std::string>& values);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DRAFT_VALUES_H_
