#ifndef FERRULE_PLATFORM_TERMINAL_MODE_H_
#define FERRULE_PLATFORM_TERMINAL_MODE_H_

#include <signal.h>
#include <termios.h>

#include <array>

namespace ferrule {

// The terminal's modes while the program owns it, and putting them back on
// every way out.
//
// Keyboard side (when the input is a terminal): raw mode, that is no line
// editing, no echo, no signals from Ctrl+C or Ctrl+\ (they are keys 3 and
// 28), no flow control by Ctrl+S/Ctrl+Q, Enter as 13. Display side (when the
// output is a terminal): automatic wrap off while drawing; the caller hides
// the cursor while it draws.
//
// Both are undone by Restore(), by the destructor (so a ProgramEnd or any
// exception unwinding through main undoes them), and by the handlers this
// class installs for SIGQUIT and the crash signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT): they put back the saved terminal modes, show
// the cursor, reset the colours, move below the drawn screen, then raise
// the signal again with its default action. SIGTERM, SIGHUP and SIGINT end
// the program in order instead (EndSignals), and only a second one of them
// uses the same emergency restore.
//
// REQUIRES: at most one TerminalMode is active in the process, since signal
// handlers can reach only process-wide state.
class TerminalMode {
 public:
  TerminalMode(int in_fd, int out_fd);
  ~TerminalMode();
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  bool input_is_terminal() const { return in_tty_; }
  bool output_is_terminal() const { return out_tty_; }

  // Puts the keyboard in raw mode (the first call saves its modes).
  // Nothing when the input is not a terminal.
  void EnterRaw();
  // Marks the display as drawn on and turns automatic wrap off. Nothing
  // when the output is not a terminal.
  void StartDrawing();

  // Normal modes for another program: saved keyboard modes, cursor shown,
  // colours reset, wrap on. Resume() takes back what was on before.
  void Suspend();
  void Resume();

  // The final restore; later calls do nothing. The signal handlers are
  // removed.
  void Restore();

 private:
  void InstallHandlers();
  void RemoveHandlers();
  void SetRaw();

  int in_fd_, out_fd_;
  bool in_tty_, out_tty_;
  bool raw_ = false;      // raw mode is on (or would be, while suspended)
  bool drawing_ = false;  // the display was drawn on
  bool suspended_ = false;
  bool handlers_ = false;
  termios saved_{};
  std::array<struct sigaction, 6> old_actions_{};
};

// The signals that end the process at once, after the terminal is put back.
inline constexpr std::array<int, 6> kRestoreSignals = {SIGQUIT, SIGSEGV, SIGBUS,
                                                       SIGFPE,  SIGILL,  SIGABRT};

// Puts the terminal back as the crash handlers do, once: the saved modes
// of the active TerminalMode, cursor shown, colours reset, the cursor below
// the drawn screen. Nothing when no TerminalMode has changed the terminal.
// Async-signal-safe; for signal handlers.
void EmergencyRestoreTerminal();

// From a signal handler: puts the terminal back and delivers `sig` again
// with its default action, as soon as the handler returns (the signal is
// blocked while its handler runs). Async-signal-safe.
void RestoreTerminalAndReraise(int sig);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_TERMINAL_MODE_H_
