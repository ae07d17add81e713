#ifndef FERRULE_TESTS_SUPPORT_RUN_LOG_SINK_H_
#define FERRULE_TESTS_SUPPORT_RUN_LOG_SINK_H_

#include <string_view>

#include "core/log_sink.h"
#include "driver/run_state.h"

namespace ferrule {

// A run's exception log as a stage's LogSink, the way the driver hands it
// over: every line sets the log-used flag and goes to the log when it is
// open.
class RunLogOf final : public LogSink {
 public:
  explicit RunLogOf(RunState& run) : run_(run) {}
  void Text(std::string_view text) override {
    run_.log_used = true;
    if (run_.files.log) run_.files.log->Write(text);
  }
  void Line(std::string_view text) override {
    run_.log_used = true;
    if (run_.files.log) run_.files.log->WriteLine(text);
  }

 private:
  RunState& run_;
};

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_RUN_LOG_SINK_H_
