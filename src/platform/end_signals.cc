#include "platform/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/terminal_mode.h"

namespace ferrule {

namespace {

// What the handler shares with the program: plain values it can use as
// they stand at any moment.
struct SignalState {
  volatile sig_atomic_t received = 0;
  int wake_read = -1;
  int wake_write = -1;
};
SignalState state;

// The line a second signal leaves on standard error: filled by the program
// while no signal reads it (the length is 0 while it changes), read by the
// handler as it stands.
constexpr size_t kMaxEndNote = 512;
char end_note[kMaxEndNote];
volatile sig_atomic_t end_note_length = 0;

// Async-signal-safe: write, sigaction, raise (and the terminal's
// emergency restore, which uses write and tcsetattr only).
void OnEndSignal(int sig) {
  int saved_errno = errno;
  if (state.received == 0) {
    state.received = sig;
    if (state.wake_write >= 0) {
      char byte = 1;
      (void)!::write(state.wake_write, &byte, 1);
    }
  } else {
    // Asked again while finishing: the user means now. What the finish
    // leaves unfinished is said first.
    if (const sig_atomic_t n = end_note_length; n > 0) (void)!::write(2, end_note, n);
    RestoreTerminalAndReraise(sig);
  }
  errno = saved_errno;
}

}  // namespace

EndSignals::EndSignals() {
  state.received = 0;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    state.wake_read = fds[0];
    state.wake_write = fds[1];
  }
  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  act.sa_handler = OnEndSignal;
  sigemptyset(&act.sa_mask);
  // Every other end signal waits while the handler runs, so two arriving
  // together are taken one after the other. Slow calls restart: the
  // program's waits poll wake_fd() and do not rely on EINTR.
  for (int sig : kEndSignals) sigaddset(&act.sa_mask, sig);
  act.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kEndSignals.size(); ++i)
    ::sigaction(kEndSignals[i], &act, &old_actions_[i]);
}

EndSignals::~EndSignals() {
  for (size_t i = 0; i < kEndSignals.size(); ++i)
    ::sigaction(kEndSignals[i], &old_actions_[i], nullptr);
  if (state.wake_read >= 0) ::close(state.wake_read);
  if (state.wake_write >= 0) ::close(state.wake_write);
  state.wake_read = state.wake_write = -1;
}

int EndSignals::received() const { return state.received; }

void SetEndNote(std::string_view line) {
  end_note_length = 0;
  const size_t n = std::min(line.size(), kMaxEndNote - 1);
  std::memcpy(end_note, line.data(), n);
  if (n > 0) end_note[n] = '\n';
  end_note_length = static_cast<sig_atomic_t>(n > 0 ? n + 1 : 0);
}

int EndSignals::wake_fd() const { return state.wake_read; }

std::string SignalName(int sig) {
  switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "signal " + std::to_string(sig);
  }
}

}  // namespace ferrule
