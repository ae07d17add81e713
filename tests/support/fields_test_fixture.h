#ifndef FERRULE_TESTS_SUPPORT_FIELDS_TEST_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_FIELDS_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "core/log_sink.h"
#include "fields/rule_fields.h"
#include "support/test_support.h"

namespace ferrule {

// A clock that says what it is told.
struct FixedClock final : Clock {
  DateTime Now() override { return now; }
  DateTime now;
};

// The parts a record rule works on, held by the test: settings, a record,
// a clock and the log lines. No host, no run.
class FieldsTest : public ::testing::Test {
 protected:
  // The exception log so far, as the run's log would hold it.
  std::string Log() const {
    std::string text;
    for (const std::string& line : log_.lines) text += line + "\r\n";
    return text;
  }

  // Gives `role` to field `n` and stores `value` there.
  void Put(Role role, int n, std::string value) {
    settings_.roles[role] = n;
    record_.values[static_cast<size_t>(n)] = std::move(value);
  }
  std::string& Value(int n) { return record_.values[static_cast<size_t>(n)]; }
  std::string& Value(Role role) { return Value(settings_.roles[role]); }

  // Empties every field value, as the next record starts.
  void ClearValues() {
    for (std::string& v : record_.values) v.clear();
  }

  HelpSettings settings_;
  CurrentRecord record_;
  FixedClock clock_;
  LogLines log_;
  // The rule's view of the parts; a test sets rec_.number and
  // rec_.input_name where the rule reads them.
  RuleRecord rec_{settings_, record_, 0, "", clock_, log_};
};

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_FIELDS_TEST_FIXTURE_H_
