#ifndef FERRULE_CORE_RUN_CONSOLE_H_
#define FERRULE_CORE_RUN_CONSOLE_H_

// The console's procedures (core/console.h) on the parts of the run record
// they use, for code that holds the whole record.

#include <string_view>

#include "core/console.h"
#include "core/run_state.h"

namespace ferrule {

inline void GotoPos(RunState& run, Pos pos, int dcol = 0, int drow = 0) {
  GotoPos(run.host.screen(), pos, dcol, drow);
}
inline void Beep(RunState& run) { Beep(run.host); }
inline bool AskYesNo(RunState& run, std::string_view question) {
  return AskYesNo(run.host, question);
}
inline bool FileExists(RunState& run, std::string_view name, bool for_writing = true) {
  return FileExists(run.host, run.error, name, for_writing);
}
[[noreturn]] inline void ShowFatalBox(RunState& run, std::string_view name,
                                      const FatalCause& cause = {}) {
  ShowFatalBox(run.error, name, cause);
}
inline void EndIfSignalled(RunState& run) { EndIfSignalled(run.host); }
inline void DrawTitleBand(RunState& run) {
  DrawTitleBand(run.host.screen(), run.settings.opts.title);
}
inline void SetErrorText(RunState& run, std::string_view text) { SetErrorText(run.error, text); }

}  // namespace ferrule

#endif  // FERRULE_CORE_RUN_CONSOLE_H_
