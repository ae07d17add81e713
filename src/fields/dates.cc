#include "fields/dates.h"

#include <array>
#include <cstdio>

#include "core/calendar.h"
#include "core/record.h"
#include "core/text_ops.h"

namespace ferrule {

namespace {

constexpr size_t kDateLooked = 12;  // characters of a date that are read
constexpr size_t kComponent = 4;    // characters kept of a month, day or year

// Views into the working copy of the date, or into the replacement's texts.
struct DateParts {
  std::string_view month, day, year;
  std::string_view full_year;  // the year as written, before its century is dropped
  bool valid = true;
};

// Replaces the parts by the replacement date and starts the exception line;
// the caller ends it with the result. Reports a date once only.
void ReportInvalidDate(int32_t record, LogSink& log, DateParts& parts, std::string_view as_read) {
  if (!parts.valid) return;
  parts.month = "01";
  parts.day = "01";
  parts.year = "80";
  parts.full_year = parts.year;
  parts.valid = false;
  log.Text(RightAligned(record, 4) + " Invalid Date ?  " + std::string(as_read) + "  Changed to");
}

// A whole number: optional leading spaces, an optional sign, and at least
// one digit, with nothing after.
bool ToNumber(std::string_view text, int* value) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  if (i == text.size()) return false;
  int n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');  // components hold at most 4 characters
  }
  *value = negative ? -n : n;
  return true;
}

// Splits the working copy (dashes already slashes) by its form; false when
// no form fits.
bool SplitDate(std::string_view work, DateParts& parts) {
  if (work.size() == 6) {
    parts.month = work.substr(0, 2);
    parts.day = work.substr(2, 2);
    parts.year = work.substr(4, 2);
    parts.full_year = parts.year;
    return true;
  }
  if (work.size() != 8) return false;
  size_t slash = work.find('/');
  if (slash == std::string_view::npos) {
    parts.month = work.substr(0, 2);
    parts.day = work.substr(2, 2);
    parts.year = work.substr(6, 2);
    parts.full_year = work.substr(4, 4);
    return true;
  }
  std::string_view rest = work;
  parts.month = rest.substr(0, slash).substr(0, kComponent);
  rest.remove_prefix(slash + 1);
  slash = rest.find('/');
  if (slash != std::string_view::npos) {
    parts.day = rest.substr(0, slash).substr(0, kComponent);
    rest.remove_prefix(slash + 1);
  }
  parts.full_year = rest.substr(0, kComponent);
  if (rest.size() == 4) rest.remove_prefix(2);
  parts.year = rest.substr(0, kComponent);
  return true;
}

// --- The further forms, read from the whole value. ---

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDateSeparator(char c) { return c == '/' || c == '-' || c == '.' || c == ' ' || c == ','; }

// A part of a date: a run of digits or of letters, and the separators
// written after it.
struct Token {
  std::string_view text, after;
};

// The value cut into exactly three tokens; false for any other shape.
bool Tokens(std::string_view text, std::array<Token, 3>& tokens) {
  size_t n = 0, i = 0;
  while (i < text.size()) {
    if (n == tokens.size()) return false;
    const bool digits = IsDigit(text[i]);
    if (!digits && !IsLetter(text[i])) return false;
    size_t start = i;
    while (i < text.size() && (digits ? IsDigit(text[i]) : IsLetter(text[i]))) ++i;
    tokens[n].text = text.substr(start, i - start);
    start = i;
    while (i < text.size() && IsDateSeparator(text[i])) ++i;
    tokens[n].after = text.substr(start, i - start);
    ++n;
  }
  return n == tokens.size() && tokens[2].after.empty();
}

bool AllDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!IsDigit(c)) return false;
  return true;
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// A date of one of the further forms: the month as a number, the day and
// year as written.
struct OtherDate {
  int month = 0;
  std::string_view day, year;
};

bool DayAndYear(std::string_view day, std::string_view year, OtherDate* date) {
  if (!AllDigits(day) || day.size() > 2 || !AllDigits(year)) return false;
  if (year.size() != 2 && year.size() != 4) return false;
  date->day = day;
  date->year = year;
  return true;
}

bool ReadOtherDate(std::string_view text, OtherDate* date) {
  std::array<Token, 3> t;
  if (!Tokens(text, t)) return false;
  const std::string_view a = t[0].text, b = t[1].text, c = t[2].text;
  if (AllDigits(a) && AllDigits(b) && AllDigits(c)) {
    // One separator, the same one twice, and no blank: 1 2 89 is no date.
    const std::string_view sep = t[0].after;
    if (sep.size() != 1 || sep == " " || sep == "," || t[1].after != sep) return false;
    if (a.size() == 4) {  // year first: year, month, day
      if (b.size() > 2) return false;
      date->month = Number(b);
      if (!DayAndYear(c, a, date)) return false;
    } else {
      if (a.size() > 2) return false;
      date->month = Number(a);
      if (!DayAndYear(b, c, date)) return false;
    }
  } else if (const int m = MonthOfName(a); m != 0) {
    date->month = m;
    if (!DayAndYear(b, c, date)) return false;
  } else if (const int n = MonthOfName(b); n != 0) {
    date->month = n;
    if (!DayAndYear(a, c, date)) return false;
  } else {
    return false;
  }
  if (date->month < 1 || date->month > 12) return false;
  const int year =
      date->year.size() == 2 ? FullYearOfTwoDigitYear(Number(date->year)) : Number(date->year);
  const int day = Number(date->day);
  return IsCalendarDate(year, date->month, day);
}

// The year given in full or by the pivot.
int FullYearOf(std::string_view year) {
  int full = 0;
  ToNumber(year, &full);
  return year.size() != 4 ? FullYearOfTwoDigitYear(full) : full;
}

// MM/DD/YYYY, the year given in full or by the pivot.
void AssignFourDigitDate(std::string& out, int month, int day, std::string_view year) {
  const int full = FullYearOf(year);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, full);
  out.assign(text);
}

}  // namespace

void NormaliseDate(std::string_view text, bool four_digits, int32_t record, LogSink& log,
                   std::string& out, int* year_of) {
  int ignored = 0;
  int& noted = year_of ? *year_of : ignored;
  noted = kNoDateYear;
  // A date field of every record passes here: the working copy lives on the
  // stack and the parts are views into it, so a date costs no allocation.
  const std::string_view as_read = text.substr(0, kDateLooked);
  if (as_read.size() < 6) {
    out.assign(as_read);
    return;
  }
  char work[kDateLooked];
  for (size_t i = 0; i < as_read.size(); ++i) work[i] = as_read[i] == '-' ? '/' : as_read[i];
  const std::string_view work_view(work, as_read.size());

  DateParts parts;
  int month = 0, day = 0, year = 0;
  const bool read = SplitDate(work_view, parts) && ToNumber(parts.month, &month) &&
                    ToNumber(parts.day, &day) && ToNumber(parts.year, &year) && month <= 12 &&
                    day <= 31 && year <= 99;
  if (read) {
    noted = FullYearOf(parts.full_year);
    if (four_digits) return AssignFourDigitDate(out, month, day, parts.full_year);
    out.assign(parts.month);
    out += '/';
    out += parts.day;
    out += '/';
    out += parts.year;
    if (out.size() > kDateLooked) out.resize(kDateLooked);
    return;
  }
  if (OtherDate other; ReadOtherDate(text, &other)) {
    noted = FullYearOf(other.year);
    if (four_digits) return AssignFourDigitDate(out, other.month, Number(other.day), other.year);
    out.assign(std::to_string(other.month));
    out += '/';
    out += other.day;
    out += '/';
    out += other.year.substr(other.year.size() - 2);
    return;
  }
  ReportInvalidDate(record, log, parts, as_read);
  noted = kUnreadDateYear;
  out.assign(four_digits ? kReplacementDateFourDigits : kReplacementDate);
  log.Line(out);
}

std::string NormaliseDate(std::string_view text, bool four_digits, int32_t record, LogSink& log) {
  std::string out;
  NormaliseDate(text, four_digits, record, log, out);
  return out;
}

}  // namespace ferrule
