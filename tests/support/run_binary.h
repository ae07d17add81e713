#ifndef FERRULE_TESTS_SUPPORT_RUN_BINARY_H_
#define FERRULE_TESTS_SUPPORT_RUN_BINARY_H_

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

// Runs the binary with `args` in directory `dir`, standard input fed from
// `input` (a pipe, so not a terminal), and returns what it printed. Unless
// `args` is empty, "--print-queue <print_queue>" comes first.
BinaryResult RunFerrule(const std::string& dir, const std::vector<std::string>& args,
                        const std::string& input = {},
                        const std::string& print_queue = kNoPrintQueue);

// Splits a --screens file into its snapshots (each 25 lines, LF ended).
std::vector<std::string> Snapshots(const std::string& screens_file_text);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_RUN_BINARY_H_
