#include "fields/log_line.h"

namespace ferrule {

void WriteLogText(RunState& run, std::string_view text) {
  run.log_used = true;
  if (run.log) run.log->Write(text);
}

void WriteLogLine(RunState& run, std::string_view text) {
  run.log_used = true;
  if (run.log) run.log->WriteLine(text);
}

}  // namespace ferrule
