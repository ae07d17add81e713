#ifndef FERRULE_FIELDS_FIELDS_TEST_FIXTURE_H_
#define FERRULE_FIELDS_FIELDS_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "core/run_state.h"
#include "platform/scripted_host.h"
#include "platform/text_file.h"
#include "support/test_support.h"

namespace ferrule {

// A run with an open exception log in a temp directory, for the field
// conversion and record rule tests.
class FieldsTest : public ::testing::Test {
 protected:
  FieldsTest() : host_(dir_.path()), run_(host_) {
    run_.files.log = CreateTextWriter(host_, "T.LOG");
  }

  // The exception log's bytes so far.
  std::string Log() {
    run_.files.log->Flush();
    return testing::ReadFile(dir_.File("T.LOG"));
  }

  // Gives `role` to field `n` and stores `value` there.
  void Put(Role role, int n, std::string value) {
    WritableSettings(run_).roles[role] = n;
    run_.record.values[static_cast<size_t>(n)] = std::move(value);
  }
  std::string& Value(int n) { return run_.record.values[static_cast<size_t>(n)]; }
  std::string& Value(Role role) { return Value(run_.settings.roles[role]); }

  // Empties every field value, as the next record starts.
  void ClearValues() {
    for (std::string& v : run_.record.values) v.clear();
  }

  testing::TempDir dir_;
  ScriptedHost host_;
  RunState run_;
};

}  // namespace ferrule

#endif  // FERRULE_FIELDS_FIELDS_TEST_FIXTURE_H_
