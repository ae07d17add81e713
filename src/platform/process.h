#ifndef FERRULE_PLATFORM_PROCESS_H_
#define FERRULE_PLATFORM_PROCESS_H_

#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

class TerminalMode;

// The words of a DOS command tail: split at blanks (character 32), empty
// words dropped. No quoting: a DOS program got its tail as one text.
std::vector<std::string> SplitAtBlanks(std::string_view tail);

// Runs the program at host path `path` with the words of `tail` as its
// arguments, without a shell, and waits for it to end. It gets the
// program's standard input, output and error, and the terminal in its
// normal mode: `terminal` (when not null) is suspended while it runs and
// resumed after. Ctrl+C and Ctrl+\ reach only the program while it runs.
// Returns true when it was started. A missing or unstartable program
// (no such file, not executable, not a format the host runs) changes
// nothing: false, and the terminal is left as it was.
bool RunProgramAndWait(const std::string& path, std::string_view tail, TerminalMode* terminal);

// Why the program at host path `path` may have been put there, or changed,
// by another user, so that running it would run their code as the caller:
// the program (and, when it is a symbolic link, the file it leads to) or
// its directory is owned by a user other than the caller and root, or
// its group or everybody may write it. Empty when it is safe to run, and
// for a name that is not there (which runs nothing).
std::string UntrustedProgram(const std::string& path);

// What a program run by RunCaptured did.
struct CapturedRun {
  bool started = false;
  bool succeeded = false;  // ended by itself with exit code 0
  bool timed_out = false;  // still running at the deadline: it was killed
  std::string output;      // standard output and error, at most the limit
};

// Runs argv[0] (a host path; no shell, no search of PATH) with the
// arguments argv[1..], its standard input empty, its standard output and
// error captured (the first `output_limit` bytes are kept, the rest read
// and dropped), in the "C" locale so its messages are the untranslated
// ones. A program still running after `timeout_ms` is killed.
// REQUIRES: argv is not empty.
CapturedRun RunCaptured(const std::vector<std::string>& argv, int timeout_ms,
                        size_t output_limit = 64 * 1024);

// The cores this process may run on (its affinity mask), at least 1.
int UsableCores();

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_PROCESS_H_
