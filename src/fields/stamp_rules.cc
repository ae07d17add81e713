#include "fields/stamp_rules.h"

#include "fields/rule_fields.h"

namespace ferrule {

namespace {

constexpr const char* kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

void StampSource(RunState& run) {
  SetRoleValue(run, kSrc, run.input_name + "; R:" + std::to_string(run.counters.records_in));
}

std::string OriginDateText(const DateTime& today) {
  // The clock gives months 1-12; anything else still gives a text, nameless.
  std::string month = today.month >= 1 && today.month <= 12 ? kMonthNames[today.month - 1] : "";
  int yy = (today.year % 100 + 100) % 100;
  return std::to_string(today.day) + " " + month + " " + (yy < 10 ? "0" : "") + std::to_string(yy);
}

void StampOriginDate(RunState& run) {
  if (RoleValue(run, kODate).empty()) SetRoleValue(run, kODate, OriginDateText(run.host.Now()));
}

void MarkSalesperson(RunState& run) { SetRoleValue(run, kSlsPer, "N"); }

}  // namespace ferrule
