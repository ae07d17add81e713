#ifndef FERRULE_TESTS_SUPPORT_WHOLE_RUN_H_
#define FERRULE_TESTS_SUPPORT_WHOLE_RUN_H_

// Helpers of the tests that run the whole program in-process on a report
// and read back what it wrote and showed.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_host.h"

namespace ferrule::testing {

// A text placed at a column of a report line, counted from 1.
struct At {
  int column;
  std::string_view text;
};

// One report line; the pieces come in column order and must not overlap
// (an overlap is a test failure). The line is padded up to the column of
// every piece, the last one included.
std::string ReportLine(std::initializer_list<At> pieces);

// One ASC record with the default settings when every field is a text
// field: each value between double quotes, separated by commas.
std::string Asc(const std::vector<std::string>& values);

// The screen as it stood when `question` was asked for the `nth` time (from
// 1). The scripted host takes one snapshot per key wait; a long pause takes
// another, so this holds only for runs whose questions all come before
// their first long pause.
std::string ScreenAtQuestion(const ScriptedHost& host, std::string_view question, int nth = 1);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_WHOLE_RUN_H_
