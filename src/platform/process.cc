/*
 * Starts host programs with posix_spawn and no shell, either handing them the terminal or
 * collecting their output through a pipe under a deadline. Both runners test the file first, build
 * argv over strings they keep until the spawn, and take the child's signal state from the same
 * attributes class. Neither asks whether another user could have changed the program: that check
 * is a separate call, made before running. The core count at the end stands apart.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/terminal_mode.h"

extern char** environ;

namespace ferrule {

namespace {

using Clock = std::chrono::steady_clock;

// stat follows links, so a link to a regular file passes. S_ISREG turns away directories, whose
// execute bit means search and would satisfy access.
bool IsRunnableFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool OwnedByCallerOrRoot(const struct stat& st) {
  return st.st_uid == ::geteuid() || st.st_uid == 0;
}

bool OthersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Why the file `file`, taken as it stands (not followed), or its directory
// is not the caller's or root's alone.
std::string UntrustedPlace(const std::string& file) {
  struct stat st, dir;
  // A name that is not there gives no reason, because there is nothing to run.
  if (::lstat(file.c_str(), &st) != 0) return {};
  const size_t slash = file.rfind('/');
  // "lp" gives ".", "/lp" gives "/" and "/usr/bin/lp" gives "/usr/bin".
  const std::string dir_path = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : file.substr(0, slash);
  if (::stat(dir_path.c_str(), &dir) != 0) return {};
  // The directory counts as much as the file: whoever may write it can put another file under the
  // same name.
  if (!OwnedByCallerOrRoot(dir)) return "in a directory of another user";
  if (OthersMayWrite(dir)) return "in a directory others can write";
  if (!OwnedByCallerOrRoot(st)) return "owned by another user";
  // A link's own permissions mean nothing; what it leads to is looked at.
  if (!S_ISLNK(st.st_mode) && OthersMayWrite(st)) return "writable by other users";
  return {};
}

// The argv array posix_spawn takes; it points into `words`.
std::vector<char*> ArgvOf(std::vector<std::string>& words) {
  std::vector<char*> argv;
  // The pointers stay good only while `words` and its strings are neither changed nor destroyed,
  // so callers finish the list first and keep it until the spawn returns.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// Spawn attributes: the child starts with no signal blocked and with the
// default action for the keyboard's signals and for the two that this
// process ignores (a closed pipe, a file-size limit), whatever this process
// does with them while it waits.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attr_);
    sigset_t none, keyboard;
    sigemptyset(&none);
    sigemptyset(&keyboard);
    sigaddset(&keyboard, SIGINT);
    sigaddset(&keyboard, SIGQUIT);
    sigaddset(&keyboard, SIGPIPE);
    sigaddset(&keyboard, SIGXFSZ);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &keyboard);
    // Without these flags posix_spawn would ignore both sets. An ignored signal stays ignored
    // across exec, so the defaults have to be asked for.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// While a program of the user's runs in the foreground, Ctrl+C and Ctrl+Backslash
// are meant for it alone, as with a shell's own children.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int_);
    ::sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~KeyboardSignalsIgnored() {
    ::sigaction(SIGINT, &old_int_, nullptr);
    ::sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction old_int_, old_quit_;
};

// Returns the raw wait status, to be read with WIFEXITED and its kin, or -1 when there is none to
// get. A signal that interrupts the wait only restarts it.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// The environment with the "C" locale for messages, so that a program's
// output reads the same on every machine.
std::vector<std::string> CLocaleEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    // The old locale settings are left out, so LC_ALL stands in the list once; other variables,
    // such as PATH, pass unchanged.
    if (v.starts_with("LC_ALL=") || v.starts_with("LC_MESSAGES=") || v.starts_with("LANG=") ||
        v.starts_with("LANGUAGE="))
      continue;
    env.emplace_back(v);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

// Never negative, since poll takes a negative timeout as "wait for ever".
int MsLeft(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// For "  a  b" the first word runs from 2 to 3 and the second from 5 to 6, giving "a" and "b".
// Blanks at the end find no further start and stop the loop.
std::vector<std::string> SplitAtBlanks(std::string_view tail) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < tail.size()) {
    size_t start = tail.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    size_t end = tail.find(' ', start);
    if (end == std::string_view::npos) end = tail.size();
    words.emplace_back(tail.substr(start, end - start));
    pos = end;
  }
  return words;
}

std::string UntrustedProgram(const std::string& path) {
  if (path.empty()) return {};
  if (std::string why = UntrustedPlace(path); !why.empty()) return why;
  char real[PATH_MAX];
  // When the resolved path is the same text, no link was involved and the first look was enough.
  // Otherwise the place it leads to is judged by the same rules.
  if (::realpath(path.c_str(), real) == nullptr || path == real) return {};
  const std::string why = UntrustedPlace(real);
  return why.empty() ? why : std::string("leading to ") + real + ", " + why;
}

bool RunProgramAndWait(const std::string& path, std::string_view tail, TerminalMode* terminal) {
  if (!IsRunnableFile(path)) return false;
  std::vector<std::string> words = SplitAtBlanks(tail);
  // The path becomes argv[0]. It goes in before ArgvOf, as inserting later would move the strings
  // argv points to.
  words.insert(words.begin(), path);
  std::vector<char*> argv = ArgvOf(words);

  SpawnAttributes attr;
  // In force before the child exists, so no Ctrl+C can end this process in between; `attr` gives
  // the child the default actions back.
  KeyboardSignalsIgnored ignored;
  if (terminal) terminal->Suspend();
  pid_t pid;
  int err = ::posix_spawn(&pid, path.c_str(), nullptr, attr.get(), argv.data(), environ);
  // The exit status is dropped: the result tells only whether the program started.
  if (err == 0) WaitFor(pid);
  if (terminal) terminal->Resume();
  return err == 0;
}

CapturedRun RunCaptured(const std::vector<std::string>& command, int timeout_ms,
                        size_t output_limit) {
  CapturedRun run;
  if (command.empty() || !IsRunnableFile(command[0])) return run;
  std::vector<std::string> words = command;
  std::vector<char*> argv = ArgvOf(words);
  std::vector<std::string> env_words = CLocaleEnvironment();
  std::vector<char*> envp = ArgvOf(env_words);

  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made on 1 and 2 do
  // not carry the flag and stay open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  SpawnAttributes attr;
  pid_t pid;
  int err = ::posix_spawn(&pid, argv[0], &actions, attr.get(), argv.data(), envp.data());
  // This process gives up its write end next: while it held one, read would never report the end
  // of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (err != 0) {
    ::close(fds[0]);
    return run;
  }
  run.started = true;

  // One deadline covers both reading the output and waiting for the end; a negative timeout counts
  // as 0.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  char buf[4096];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    int ready = ::poll(&p, 1, MsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      run.timed_out = ready == 0;
      break;
    }
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end of its output
    // With a limit of 65536 and 65000 bytes kept, a read of 4096 adds 536. Later reads add nothing
    // but go on, so the child does not block on a full pipe.
    size_t room = output_limit - std::min(output_limit, run.output.size());
    run.output.append(buf, std::min(room, static_cast<size_t>(n)));
  }
  ::close(fds[0]);

  // It closed its output; it may still take a moment to end.
  int status = 0;
  while (!run.timed_out) {
    // A program may close its output and run on, and a plain waitpid has no time limit, so its end
    // is polled every 5 ms.
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      status = -1;
      break;
    }
    if (MsLeft(deadline) == 0) {
      run.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (run.timed_out) {
    ::kill(pid, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie. The output read so far
    // is still returned.
    WaitFor(pid);
    return run;
  }
  run.succeeded = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Counts the affinity mask, not the machine: a process confined to 4 of 16 cores gets 4. A failed
// call gives 1.
int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}

}  // namespace ferrule
