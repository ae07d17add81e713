#include "fields/dates.h"

#include "core/text_ops.h"

namespace ferrule {

namespace {

constexpr size_t kDateLooked = 12;  // characters of a date that are read
constexpr size_t kComponent = 4;    // characters kept of a month, day or year

// Views into the working copy of the date, or into the replacement's texts.
struct DateParts {
  std::string_view month, day, year;
  bool valid = true;
};

// Replaces the parts by the replacement date and starts the exception line;
// the caller ends it with the result. Reports a date once only.
void ReportInvalidDate(int32_t record, LogSink& log, DateParts& parts, std::string_view as_read) {
  if (!parts.valid) return;
  parts.month = "01";
  parts.day = "01";
  parts.year = "80";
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
    return true;
  }
  if (work.size() != 8) return false;
  size_t slash = work.find('/');
  if (slash == std::string_view::npos) {
    parts.month = work.substr(0, 2);
    parts.day = work.substr(2, 2);
    parts.year = work.substr(6, 2);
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
  if (rest.size() == 4) rest.remove_prefix(2);
  parts.year = rest.substr(0, kComponent);
  return true;
}

}  // namespace

void NormaliseDate(std::string_view text, int32_t record, LogSink& log, std::string& out) {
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
  if (!SplitDate(work_view, parts)) ReportInvalidDate(record, log, parts, as_read);
  int month = 0, day = 0, year = 0;
  if (!ToNumber(parts.month, &month) || !ToNumber(parts.day, &day) || !ToNumber(parts.year, &year))
    ReportInvalidDate(record, log, parts, as_read);
  if (month > 12 || day > 31 || year > 99) ReportInvalidDate(record, log, parts, as_read);

  out.assign(parts.month);
  out += '/';
  out += parts.day;
  out += '/';
  out += parts.year;
  if (out.size() > kDateLooked) out.resize(kDateLooked);
  if (!parts.valid) log.Line(out);
}

std::string NormaliseDate(std::string_view text, int32_t record, LogSink& log) {
  std::string out;
  NormaliseDate(text, record, log, out);
  return out;
}

}  // namespace ferrule
