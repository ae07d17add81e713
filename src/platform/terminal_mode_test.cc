/*
 * Runs TerminalMode on a pseudo terminal and looks at both of its effects: the termios modes the
 * terminal ends up with, and the bytes that reached the display. Raw mode, drawing and a pipe in
 * place of a terminal are tried in the test process itself. Signals need a forked child, because
 * the handlers finish by ending the process.
 */
#include "platform/terminal_mode.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "support/pseudo_terminal.h"

namespace ferrule {
namespace {

using testing::PseudoTerminal;

TEST(TerminalModeTest, RawModeComesAndGoes) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Canonical());
  termios before = pty.Modes();
  {
    TerminalMode mode(pty.slave(), pty.slave());
    EXPECT_TRUE(mode.input_is_terminal());
    EXPECT_TRUE(mode.output_is_terminal());
    mode.EnterRaw();
    termios raw = pty.Modes();
    EXPECT_TRUE(pty.Raw());
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u) << "Ctrl+S is a key, Enter is 13";
    EXPECT_EQ(raw.c_lflag & IEXTEN, 0u);
    EXPECT_NE(raw.c_oflag & OPOST, 0u) << "output processing stays";

    mode.Suspend();
    EXPECT_TRUE(pty.Canonical()) << "normal mode for another program";
    mode.Resume();
    EXPECT_TRUE(pty.Raw());
  }  // the destructor, as when a ProgramEnd unwinds through main
  termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(TerminalModeTest, DisplayIsPutBackOnRestore) {
  PseudoTerminal pty;
  TerminalMode mode(pty.slave(), pty.slave());
  mode.StartDrawing();
  // Drain takes the bytes out, so each later check sees only what was written since the one
  // before.
  EXPECT_EQ(pty.Drain(), "\x1b[?7l");
  mode.Restore();
  // Colours reset, wrap on, cursor shown; the move to row 25 that a signal adds is absent here.
  EXPECT_EQ(pty.Drain(), "\x1b[0m\x1b[?7h\x1b[?25h");
  mode.Restore();
  EXPECT_EQ(pty.Drain(), "") << "a second restore does nothing";
}

TEST(TerminalModeTest, NothingHappensWithoutTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    TerminalMode mode(fds[0], fds[1]);
    EXPECT_FALSE(mode.input_is_terminal());
    EXPECT_FALSE(mode.output_is_terminal());
    mode.EnterRaw();
    mode.StartDrawing();
    mode.Suspend();
    mode.Resume();
  }
  ::close(fds[1]);
  // With the write end closed, read gives 0 only for an empty pipe; a stray escape sequence would
  // give 1. Left open, it would make the read block.
  char c;
  EXPECT_EQ(::read(fds[0], &c, 1), 0) << "no byte was written";
  ::close(fds[0]);
}

// The signal arrives in a child process that owns the terminal; the child
// must die of that very signal with the terminal put back.
TEST(TerminalModeTest, SignalRestoresTerminalThenEndsWithIt) {
  for (int sig : {SIGQUIT, SIGSEGV, SIGABRT}) {
    PseudoTerminal pty;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rlimit no_core{0, 0};  // SIGQUIT and SIGSEGV would leave a core file
      ::setrlimit(RLIMIT_CORE, &no_core);
      // This object is never destroyed: the child leaves by the signal or by _exit, and neither
      // runs destructors. Whatever is put back is the handler's work.
      TerminalMode mode(pty.slave(), pty.slave());
      mode.EnterRaw();
      mode.StartDrawing();
      ::raise(sig);
      ::_exit(0);  // not reached when the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << sig;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), sig);
    }
    EXPECT_TRUE(pty.Canonical()) << "termios back after signal " << sig;
    std::string out = pty.Drain();
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "cursor shown after signal " << sig;
    EXPECT_NE(out.find("\x1b[0m"), std::string::npos) << "colours reset after signal " << sig;
    EXPECT_NE(out.find("\x1b[25;1H"), std::string::npos) << "below the screen after signal " << sig;
  }
}

}  // namespace
}  // namespace ferrule
