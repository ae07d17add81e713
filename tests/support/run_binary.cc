/*
 * Runs the ferrule binary as a child process and gives tests its exit code and output. RunFerrule
 * does one whole run with the standard streams in files, and returns after the child ends.
 * RunningFerrule leaves the child in the background; its pid_ stays set until Wait has reaped it,
 * and the destructor, Signal and Ended go by that.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "support/test_support.h"

extern char** environ;

namespace ferrule::testing {

std::string FerruleBinary() {
  const char* bin = std::getenv("FERRULE_BIN");
  return bin ? bin : FERRULE_BIN_PATH;
}

std::string SourceDir() {
  const char* dir = std::getenv("FERRULE_SOURCE");
  return dir ? dir : FERRULE_SOURCE_PATH;
}

std::vector<std::string> BinaryEnvironment(const std::vector<std::string>& variables) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (!std::string_view(*e).starts_with("FERRULE_CHARSET=")) env.emplace_back(*e);
  env.insert(env.end(), variables.begin(), variables.end());
  return env;
}

namespace {

// The null-ended array posix_spawn takes, pointing into `words`.
std::vector<char*> PointersTo(std::vector<std::string>& words) {
  // The pointers lead into the strings' own buffers, so `words` must stay alive and unchanged
  // until the spawn call is over.
  std::vector<char*> pointers;
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

BinaryResult RunFerrule(const std::string& dir, const std::vector<std::string>& args,
                        const std::string& input, const std::string& print_queue,
                        const std::vector<std::string>& variables) {
  std::string in_path = dir + "/.stdin", out_path = dir + "/.stdout", err_path = dir + "/.stderr";
  WriteFile(in_path, input);
  std::vector<std::string> argv_s{FerruleBinary()};
  if (!args.empty()) argv_s.insert(argv_s.end(), {"--print-queue", print_queue});
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv = PointersTo(argv_s);
  std::vector<std::string> env_s = BinaryEnvironment(variables);
  std::vector<char*> env = PointersTo(env_s);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added. The stream files are opened before this change of
  // directory, so a relative `dir` still counts from the tests' own directory for them.
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw std::runtime_error("cannot start " + argv_s[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  BinaryResult r;
  // A child ended by a signal gives 128 plus the signal's number, so SIGTERM (15) shows as 143.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFile(out_path);
  r.err = ReadFile(err_path);
  // The stream files are read first and then removed, so they do not stay among the files a test
  // finds in `dir`.
  for (const auto& p : {in_path, out_path, err_path}) ::unlink(p.c_str());
  return r;
}

RunningFerrule::RunningFerrule(const std::string& dir, const std::vector<std::string>& args,
                               int in_fd, int out_fd, const std::string& err_name)
    : err_path_(dir + "/" + err_name) {
  std::vector<std::string> argv_s{FerruleBinary(), "--print-queue", kNoPrintQueue};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv = PointersTo(argv_s);
  std::vector<std::string> env_s = BinaryEnvironment();
  std::vector<char*> env = PointersTo(env_s);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child gets a duplicate. The caller's own in_fd and out_fd are not closed here and stay the
  // caller's to close, which matters for a pipe whose reader waits for its end.
  if (in_fd >= 0) {
    posix_spawn_file_actions_adddup2(&fa, in_fd, 0);
  } else {
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  }
  if (out_fd >= 0) {
    posix_spawn_file_actions_adddup2(&fa, out_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&fa, 2, err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw std::runtime_error("cannot start " + argv_s[0]);
}

RunningFerrule::~RunningFerrule() {
  // Wait sets pid_ to -1 once it has reaped the child. Without this check, kill with -1 would
  // signal every process the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // Reaps the killed child so that no zombie stays behind; a wait broken off by a signal is tried
  // again.
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void RunningFerrule::Signal(int sig) const {
  if (pid_ > 0) ::kill(pid_, sig);
}

// WNOWAIT leaves the child to be reaped by Wait. With WNOHANG the call also returns 0 when the
// child still runs; si_pid then stays 0, so it has to be compared with pid_. After Wait the answer
// is false, as pid_ is -1.
bool RunningFerrule::Ended() const {
  siginfo_t info{};
  return pid_ > 0 &&
         waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid_;
}

BinaryResult RunningFerrule::Wait(int timeout_ms) {
  BinaryResult r;
  int status = 0;
  // Time is counted in sleeps of 10 ms, not read from a clock, so the real wait can be somewhat
  // longer. With a timeout of 50 the child is polled six times, at 0 to 50, before it is killed.
  for (int waited = 0;; waited += 10) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (waited >= timeout_ms) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      // On this path the error file is left in place, while a normal end removes it. `out` stays
      // empty on both, since standard output went to the caller's descriptor or /dev/null.
      r.err = ReadFile(err_path_);
      return r;  // exit_code -1: it hung
    }
    ::usleep(10000);
  }
  pid_ = -1;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.err = ReadFile(err_path_);
  ::unlink(err_path_.c_str());
  return r;
}

// A line holding just a form feed closes a snapshot, and text after the last one is dropped: lines
// a, b, form feed, c give the single snapshot "a\nb\n".
std::vector<std::string> Snapshots(const std::string& text) {
  std::vector<std::string> shots;
  std::string current;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "\f") {
      shots.push_back(current);
      current.clear();
    } else {
      current += line + "\n";
    }
  }
  return shots;
}

}  // namespace ferrule::testing
