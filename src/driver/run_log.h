#ifndef FERRULE_DRIVER_RUN_LOG_H_
#define FERRULE_DRIVER_RUN_LOG_H_

#include <string_view>

#include "core/log_sink.h"
#include "driver/run_state.h"

namespace ferrule {

// The run's exception log as the record stages' LogSink: every line sets
// the log-used flag, and is written when the log is open (a failing write
// ends the program with the I/O error, TextWriter).
class RunLog final : public LogSink {
 public:
  explicit RunLog(RunState& run) : run_(run) {}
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

#endif  // FERRULE_DRIVER_RUN_LOG_H_
