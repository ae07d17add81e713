#ifndef FERRULE_FIELDS_LOG_LINE_H_
#define FERRULE_FIELDS_LOG_LINE_H_

#include <string_view>

#include "core/log_sink.h"
#include "core/run_state.h"

namespace ferrule {

// Exception-log writing for the field conversions and the record rules.
// Each sets the log-used flag and writes to run.files.log when it is open; a
// failing write ends the program with the I/O error (TextWriter).

// Writes `text` without a line end.
void WriteLogText(RunState& run, std::string_view text);

// Writes `text` and the line end.
void WriteLogLine(RunState& run, std::string_view text);

// The run's exception log as a LogSink, with the same effects.
class RunLog final : public LogSink {
 public:
  explicit RunLog(RunState& run) : run_(run) {}
  void Text(std::string_view text) override { WriteLogText(run_, text); }
  void Line(std::string_view text) override { WriteLogLine(run_, text); }

 private:
  RunState& run_;
};

}  // namespace ferrule

#endif  // FERRULE_FIELDS_LOG_LINE_H_
