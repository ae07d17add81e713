/*
 * Both writers raise log_used before testing for an open log, so the flag is set even when nothing
 * is written.
 */
#include "fields/log_line.h"

namespace ferrule {

void WriteLogText(RunState& run, std::string_view text) {
  run.log_used = true;
  if (run.files.log) run.files.log->Write(text);
}

void WriteLogLine(RunState& run, std::string_view text) {
  run.log_used = true;
  if (run.files.log) run.files.log->WriteLine(text);
}

}  // namespace ferrule
