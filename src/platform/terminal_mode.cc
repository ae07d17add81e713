#include "platform/terminal_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/reraise.h"

namespace ferrule {

namespace {

// Back to the terminal's own state: SGR reset, automatic wrap on (DECAWM),
// cursor shown (DECTCEM).
constexpr char kDisplayNormal[] = "\x1b[0m\x1b[?7h\x1b[?25h";
// The same after a signal, and then the cursor below the drawn screen with
// the line ended, so the shell's prompt does not land inside the screen.
constexpr char kDisplayEmergency[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n";
// Automatic wrap off, so a cell in the last column never scrolls.
constexpr char kWrapOff[] = "\x1b[?7l";

// What a signal handler needs to put the terminal back. Handlers get no
// context of their own, so this is the one piece of process-wide mutable
// state the program keeps; only TerminalMode writes it, and only plain
// values that the handler can use as they stand at any moment.
struct EmergencyState {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t restore_termios = 0;
  volatile sig_atomic_t display = 0;
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
};
EmergencyState emergency;

// Async-signal-safe: write() only.
void WriteAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace

void EmergencyRestoreTerminal() {
  if (!emergency.armed) return;
  emergency.armed = 0;
  if (emergency.display)
    WriteAll(emergency.out_fd, kDisplayEmergency, sizeof kDisplayEmergency - 1);
  if (emergency.restore_termios) ::tcsetattr(emergency.in_fd, TCSANOW, &emergency.saved);
}

namespace {

// A fault that repeats on return is delivered the same way.
void OnFatalSignal(int sig) {
  int saved_errno = errno;
  RestoreTerminalAndReraise(sig);
  errno = saved_errno;
}

}  // namespace

TerminalMode::TerminalMode(int in_fd, int out_fd)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      in_tty_(::isatty(in_fd) == 1),
      out_tty_(::isatty(out_fd) == 1) {}

TerminalMode::~TerminalMode() { Restore(); }

void TerminalMode::InstallHandlers() {
  if (handlers_) return;
  emergency.in_fd = in_fd_;
  emergency.out_fd = out_fd_;
  emergency.armed = 1;
  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  act.sa_handler = OnFatalSignal;
  sigemptyset(&act.sa_mask);
  for (size_t i = 0; i < kRestoreSignals.size(); ++i)
    ::sigaction(kRestoreSignals[i], &act, &old_actions_[i]);
  handlers_ = true;
}

void TerminalMode::RemoveHandlers() {
  if (!handlers_) return;
  emergency.armed = 0;
  for (size_t i = 0; i < kRestoreSignals.size(); ++i)
    ::sigaction(kRestoreSignals[i], &old_actions_[i], nullptr);
  handlers_ = false;
}

void TerminalMode::SetRaw() {
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // keys one at a time, no line editing
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // keys read without echo
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);    // Ctrl+C, Ctrl+\, Ctrl+Z are keys
  raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl+V is a key
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);    // Ctrl+S, Ctrl+Q are keys
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);   // Enter is 13, as on the PC
  raw.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR | ISTRIP | BRKINT);
  // Output processing stays on: a line on standard error still starts at
  // the left edge.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(in_fd_, TCSANOW, &raw);
}

void TerminalMode::EnterRaw() {
  if (!in_tty_ || raw_) return;
  if (::tcgetattr(in_fd_, &saved_) != 0) {
    in_tty_ = false;
    return;
  }
  emergency.saved = saved_;
  emergency.restore_termios = 1;
  InstallHandlers();
  raw_ = true;
  if (!suspended_) SetRaw();
}

void TerminalMode::StartDrawing() {
  if (!out_tty_ || drawing_) return;
  InstallHandlers();
  drawing_ = true;
  emergency.display = 1;
  if (!suspended_) WriteAll(out_fd_, kWrapOff, sizeof kWrapOff - 1);
}

void TerminalMode::Suspend() {
  if (suspended_) return;
  suspended_ = true;
  if (drawing_) WriteAll(out_fd_, kDisplayNormal, sizeof kDisplayNormal - 1);
  if (raw_) ::tcsetattr(in_fd_, TCSANOW, &saved_);
}

void TerminalMode::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  if (raw_) SetRaw();
  if (drawing_) WriteAll(out_fd_, kWrapOff, sizeof kWrapOff - 1);
}

void TerminalMode::Restore() {
  if (drawing_ && !suspended_) WriteAll(out_fd_, kDisplayNormal, sizeof kDisplayNormal - 1);
  if (raw_ && !suspended_) ::tcsetattr(in_fd_, TCSANOW, &saved_);
  RemoveHandlers();
  emergency.restore_termios = 0;
  emergency.display = 0;
  raw_ = false;
  drawing_ = false;
  suspended_ = false;
}

// Everything here is async-signal-safe: write, tcsetattr, sigaction, raise.
void RestoreTerminalAndReraise(int sig) {
  EmergencyRestoreTerminal();
  ReraiseWithDefaultAction(sig);
}

}  // namespace ferrule
