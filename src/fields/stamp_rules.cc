/*
 * Builds the source and origin-date texts and puts them, or a plain "N", into whichever field the
 * role names; only the date rule looks at the old value first.
 */
#include "fields/stamp_rules.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "fields/rule_fields.h"

namespace ferrule {

namespace {

constexpr const char* kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

void StampSource(RuleRecord& rec) {
  // Built on the stack: every record is stamped.
  char source[kMaxValue + 32];
  // The cut to kMaxValue leaves 32 bytes of the buffer for "; R:" and the number, at most 11
  // characters for an int32_t, so the copies below need no checks.
  const std::string_view name = std::string_view(rec.input_name).substr(0, kMaxValue);
  std::memcpy(source, name.data(), name.size());
  size_t n = name.size();
  std::memcpy(source + n, "; R:", 4);
  n += 4;
  n = static_cast<size_t>(std::to_chars(source + n, source + sizeof source, rec.number).ptr -
                          source);
  SetRoleValue(rec, kSrc, std::string_view(source, n));
}

std::string OriginDateText(const DateTime& today) {
  // The clock gives months 1-12; anything else still gives a text, nameless.
  std::string_view month =
      today.month >= 1 && today.month <= 12 ? kMonthNames[today.month - 1] : "";
  // The second remainder keeps a negative year in 0-99 too: -1 gives -1, then 99, while 1990 gives
  // 90.
  int yy = (today.year % 100 + 100) % 100;
  char text[32];
  char* end = std::to_chars(text, text + 12, today.day).ptr;
  *end++ = ' ';
  end = std::copy(month.begin(), month.end(), end);
  *end++ = ' ';
  // to_chars writes no leading zero, so 2005 would end in "5".
  if (yy < 10) *end++ = '0';
  end = std::to_chars(end, text + sizeof text, yy).ptr;
  return std::string(text, end);
}

void StampOriginDate(RuleRecord& rec) {
  if (RoleValue(rec, kODate).empty()) SetRoleValue(rec, kODate, OriginDateText(rec.clock.Now()));
}

void MarkSalesperson(RuleRecord& rec) { SetRoleValue(rec, kSlsPer, "N"); }

}  // namespace ferrule
