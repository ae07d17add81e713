#include "output/sheet_cells.h"

#include <array>

#include "core/calendar.h"
#include "core/century.h"
#include "output/cell_values.h"
#include "output/output_format.h"

namespace ferrule {

namespace {

// Digits past this many lose their value in a spreadsheet's number.
constexpr int kExactDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of 1 to `most` digits after optional blanks; -1 if not.
int SmallNumber(std::string_view text, size_t most) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // The length limit, at most 4 in the calls here, also keeps the sum below from overflowing.
  if (text.empty() || text.size() > most) return -1;
  int n = 0;
  for (char c : text) {
    if (!IsDigit(c)) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A year: four digits as written; two digits or fewer in the century of
// `noted` when it ends in them, else by FullYear.
int YearOf(std::string_view text, int noted) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.size() == 4) return SmallNumber(text, 4);
  int yy = SmallNumber(text, 2);
  if (yy < 0) return -1;
  return noted > 0 && noted % 100 == yy ? noted : FullYear(yy);
}

// A month as the date cells take it: its first three letters in capitals.
int MonthOfCapitals(std::string_view name) {
  if (name.size() != 3) return -1;
  for (char c : name)
    if (c < 'A' || c > 'Z') return -1;
  const int month = MonthOfName(name);
  return month == 0 ? -1 : month;
}

bool DateCell(std::string_view value, int noted, SheetCell& cell) {
  int year = -1, month = -1, day = -1;
  size_t a = value.find('/');
  if (a != std::string_view::npos) {
    size_t b = value.find('/', a + 1);
    if (b == std::string_view::npos) return false;
    month = SmallNumber(value.substr(0, a), 2);
    day = SmallNumber(value.substr(a + 1, b - a - 1), 2);
    year = YearOf(value.substr(b + 1), noted);
  } else {
    size_t s1 = value.find(' ');
    size_t s2 = s1 == std::string_view::npos ? s1 : value.find(' ', s1 + 1);
    if (s2 == std::string_view::npos) return false;
    day = SmallNumber(value.substr(0, s1), 2);
    month = MonthOfCapitals(value.substr(s1 + 1, s2 - s1 - 1));
    year = YearOf(value.substr(s2 + 1), noted);
  }
  if (year < 1900 || year > 9999 || !IsCalendarDate(year, month, day)) return false;
  cell.kind = CellKind::kDate;
  cell.serial = DateSerial(year, month, day);
  return true;
}

// The number in its shortest form: what every reader gives back as that
// number, whether it reads the text or the value.
bool NumberCell(std::string_view value, SheetCell& cell) {
  NumericCell shaped = ShapeNumericValue(value);
  if (shaped.as_text) return false;
  std::string_view t = shaped.text;
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  const size_t point = t.find('.');
  std::string_view whole = t.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : t.substr(point + 1);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  // Digits from the first that is not 0 to the last kept: a spreadsheet's
  // number holds 15 of them exactly.
  size_t significant = whole.size() + fraction.size();
  if (whole.empty()) {
    std::string_view f = fraction;
    while (!f.empty() && f.front() == '0') f.remove_prefix(1);
    significant = f.size();
  }
  if (significant > kExactDigits) return false;
  std::string& n = cell.number;
  if (negative && significant > 0) n.push_back('-');
  if (whole.empty()) {
    n.push_back('0');
  } else {
    n.append(whole);
  }
  if (!fraction.empty()) {
    n.push_back('.');
    n.append(fraction);
  }
  cell.kind = CellKind::kNumber;
  return true;
}

}  // namespace

int FullYear(int year) { return FullYearOfTwoDigitYear(year); }

int64_t DateSerial(int year, int month, int day) {
  // Days from 1 January 1970 (the civil-calendar count), then moved to the
  // spreadsheet's day 0, 30 December 1899 (25569 days before).
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t m = month;
  // Months are counted from March, so a leap day falls at the year's end. For 1 March 1900 this
  // gives 0, and the serial comes to 61.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t days = era * 146097 + doe - 719468;
  int64_t serial = days + 25569;
  // 1 January 1900 lies 2 days after day 0 and becomes 1; 28 February becomes 59. Serial 60 is
  // left for the 29 February that spreadsheets count.
  return serial < 61 ? serial - 1 : serial;
}

SheetCell CellOf(char type, std::string_view value, int noted_year) {
  SheetCell cell;
  if (value.empty()) return cell;
  if (type == 'D' ? DateCell(value, noted_year, cell)
                  : !IsTextField(type) && NumberCell(value, cell))
    return cell;
  cell = SheetCell{};
  cell.kind = CellKind::kText;
  return cell;
}

}  // namespace ferrule
