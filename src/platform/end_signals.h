#ifndef FERRULE_PLATFORM_END_SIGNALS_H_
#define FERRULE_PLATFORM_END_SIGNALS_H_

#include <signal.h>

#include <array>
#include <string>
#include <string_view>

namespace ferrule {

// The signals that ask the program to end: they end it the way a confirmed
// abort does, with the files finished.
inline constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// Catches the end signals while it lives. The handler only notes the first
// signal and makes wake_fd() readable, so that a wait polling it returns at
// once; the program itself decides where to stop (between records, at a
// key wait). A second end signal while the program is finishing ends it at
// once: the terminal is put back (as after a crash signal) and the signal
// is raised again with its default action.
//
// REQUIRES: at most one EndSignals lives in the process at a time, since
// a signal handler reaches only process-wide state.
class EndSignals {
 public:
  EndSignals();
  // Puts back the actions the signals had before.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The first end signal received, 0 while none has come.
  int received() const;
  // Readable once an end signal has come (and from then on); -1 when no
  // pipe could be made, in which case waits only see the signal through
  // EINTR.
  int wake_fd() const;

 private:
  std::array<struct sigaction, kEndSignals.size()> old_actions_{};
};

// The line (without its line break) that a second end signal writes to
// standard error before it ends the program, saying what it leaves
// unfinished; empty for none. Not to be called from a signal handler.
void SetEndNote(std::string_view line);

// "SIGTERM", "SIGHUP", "SIGINT", or "signal <n>".
std::string SignalName(int sig);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_END_SIGNALS_H_
