#ifndef FERRULE_TESTS_SUPPORT_RUN_BINARY_H_
#define FERRULE_TESTS_SUPPORT_RUN_BINARY_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace ferrule::testing {

struct BinaryResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Path of the built ferrule binary (from FERRULE_BIN, set by CTest).
std::string FerruleBinary();
// Root of the source tree (from FERRULE_SOURCE).
std::string SourceDir();

// The --print-queue value of a test that does not choose one: whatever
// printers the machine has, the log is never offered, so the keys a test
// gives do not depend on them.
inline constexpr const char* kNoPrintQueue = "none";

// The environment the binary is started with: the tests' own, without
// FERRULE_CHARSET (a site default in the shell of whoever runs the tests
// would change what the binary writes), and with `variables` ("NAME=value"
// each), which a test gives on purpose.
std::vector<std::string> BinaryEnvironment(const std::vector<std::string>& variables = {});

// Runs the binary with `args` in directory `dir`, standard input fed from
// `input` (a file, so not a terminal), in BinaryEnvironment(variables), and
// returns what it printed. Unless `args` is empty, "--print-queue
// <print_queue>" comes first.
BinaryResult RunFerrule(const std::string& dir, const std::vector<std::string>& args,
                        const std::string& input = {},
                        const std::string& print_queue = kNoPrintQueue,
                        const std::vector<std::string>& variables = {});

// The binary running in the background, for tests that act on it while it
// runs (signals) or that must not wait forever if it hangs.
class RunningFerrule {
 public:
  // Starts the binary in `dir` with "--print-queue none" and `args`;
  // standard input and output are `in_fd` and `out_fd` (-1: /dev/null),
  // standard error goes to a file read by Wait (`err_name` in `dir`, for
  // tests that run another binary in the same directory meanwhile). Its
  // environment is BinaryEnvironment().
  RunningFerrule(const std::string& dir, const std::vector<std::string>& args, int in_fd = -1,
                 int out_fd = -1, const std::string& err_name = ".stderr");
  ~RunningFerrule();  // kills it if it still runs
  RunningFerrule(const RunningFerrule&) = delete;
  RunningFerrule& operator=(const RunningFerrule&) = delete;

  void Signal(int sig) const;
  // Waits up to `timeout_ms` for the end. The exit code is the process's
  // own, or 128 + the signal that ended it (as a shell shows it); a run
  // still going at the deadline is killed and gives -1.
  BinaryResult Wait(int timeout_ms);
  // True once the process has ended (without reaping it).
  bool Ended() const;

 private:
  pid_t pid_ = -1;
  std::string err_path_;
};

// Splits a --screens file into its snapshots (each 25 lines, LF ended).
std::vector<std::string> Snapshots(const std::string& screens_file_text);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_RUN_BINARY_H_
