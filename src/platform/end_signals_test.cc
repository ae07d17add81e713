#include "platform/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pseudo_terminal.h"
#include "platform/terminal_mode.h"

namespace ferrule {
namespace {

using testing::PseudoTerminal;

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

// The first end signal is only noted: the process goes on, the terminal
// stays as the program set it, and the wake pipe turns readable.
TEST(EndSignalsTest, FirstSignalIsNotedAndWakesTheWait) {
  for (int sig : kEndSignals) {
    EndSignals signals;
    EXPECT_EQ(0, signals.received());
    EXPECT_FALSE(Readable(signals.wake_fd()));
    ::raise(sig);
    EXPECT_EQ(sig, signals.received());
    EXPECT_TRUE(Readable(signals.wake_fd()));
  }
}

// In a child that owns a pseudo terminal in raw mode: the first signal
// leaves everything as it is; the second, of any end signal, puts the
// terminal back and ends the process with that very signal.
TEST(EndSignalsTest, SecondSignalRestoresTheTerminalAndEndsAtOnce) {
  for (int first : kEndSignals) {
    for (int second : kEndSignals) {
      PseudoTerminal pty;
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        EndSignals signals;
        TerminalMode mode(pty.slave(), pty.slave());
        mode.EnterRaw();
        mode.StartDrawing();
        ::raise(first);
        if (signals.received() != first || !pty.Raw()) ::_exit(2);
        ::raise(second);
        ::_exit(3);  // not reached: the second signal ends the process
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(status)) << first << " " << second << " exit " << WEXITSTATUS(status);
      EXPECT_EQ(second, WTERMSIG(status));
      EXPECT_TRUE(pty.Canonical()) << first << " " << second;
      std::string out = pty.Drain();
      EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "cursor shown";
      EXPECT_NE(out.find("\x1b[25;1H"), std::string::npos) << "below the screen";
    }
  }
}

// A second signal says on standard error what the finish it cut short left
// unfinished, when the program has said so; nothing once that is cleared.
TEST(EndSignalsTest, SecondSignalWritesTheEndNote) {
  for (const char* note : {"ferrule: ended at once while A.DIF were being finished", ""}) {
    int err[2];
    ASSERT_EQ(0, ::pipe(err));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(err[1], 2);
      EndSignals signals;
      SetEndNote("an earlier note");
      SetEndNote(note);
      ::raise(SIGTERM);
      ::raise(SIGTERM);
      ::_exit(3);
    }
    ::close(err[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;)
      got.append(buf, static_cast<size_t>(n));
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(*note ? std::string(note) + "\n" : "", got);
  }
}

// Once it is gone, the signals have their earlier actions again.
TEST(EndSignalsTest, PreviousActionsComeBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGHUP, &ignore, &before);
  {
    EndSignals signals;
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_NE(SIG_IGN, now.sa_handler);
  }
  struct sigaction after {};
  ::sigaction(SIGHUP, &before, &after);
  EXPECT_EQ(SIG_IGN, after.sa_handler);
}

TEST(EndSignalsTest, NamesTheSignals) {
  EXPECT_EQ("SIGTERM", SignalName(SIGTERM));
  EXPECT_EQ("SIGHUP", SignalName(SIGHUP));
  EXPECT_EQ("SIGINT", SignalName(SIGINT));
  EXPECT_EQ("signal 10", SignalName(10));
}

}  // namespace
}  // namespace ferrule
