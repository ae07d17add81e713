/*
 * Composes expected report lines and records for whole-program tests, and finds the screen that
 * belongs to a given question.
 */
#include "support/whole_run.h"

#include <gtest/gtest.h>

namespace ferrule::testing {

std::string ReportLine(std::initializer_list<At> pieces) {
  std::string line;
  for (const At& p : pieces) {
    size_t start = static_cast<size_t>(p.column - 1);
    // ADD_FAILURE marks the test failed but carries on, and the resize below then cuts the earlier
    // piece.
    if (line.size() > start) ADD_FAILURE() << "piece at column " << p.column << " overlaps";
    line.resize(start, ' ');
    line += p.text;
  }
  return line;
}

std::string Asc(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ',';
    line += '"' + values[i] + '"';
  }
  return line;
}

std::string ScreenAtQuestion(const ScriptedHost& host, std::string_view question, int nth) {
  if (host.snapshots.size() < host.questions.size()) return "<snapshots out of step>";
  for (size_t i = 0; i < host.questions.size(); ++i) {
    // nth counts down on matching questions only, and the question's index picks its snapshot.
    if (host.questions[i] == question && --nth == 0) return host.snapshots[i];
  }
  return "<question not asked>";
}

}  // namespace ferrule::testing
