#ifndef FERRULE_PLATFORM_PROGRAM_END_H_
#define FERRULE_PLATFORM_PROGRAM_END_H_

#include <string>

namespace ferrule {

// Exit code for every end that is not a normal end but would otherwise reach
// the shell as 0 (a refused confirmation, X in the file selection, the keyed
// store's fatal report, a record number of 256, ...). Scripts must never take
// such an end for success.
inline constexpr int kAbnormalEndCode = 255;
// Exit code when a scripted key wait finds no key left.
inline constexpr int kNoKeyLeftCode = 254;

// Thrown to end the program from anywhere below main; main (or RunCycle)
// catches it, puts the terminal back and returns `code` to the shell.
// `message`, when not empty, is one line for standard error.
struct ProgramEnd {
  int code = 0;
  std::string message;
};

// The exit code the shell sees for a program end with error number `n`:
// the low 8 bits, except that an abnormal end never becomes 0.
inline int ExitCodeOf(int n) {
  int low = n & 0xFF;
  return low == 0 ? kAbnormalEndCode : low;
}

// The exit code of a help-file line the program refuses: the line's number
// (its low 8 bits, as ExitCodeOf), except where that would read as the end
// by a signal (129-192: 128 + signals 1 to 64, the codes a shell shows for
// a process a signal ended, three of them this program's own ends). Those
// lines end with kHelpLineCode, 128, which no signal end gives (there is no
// signal 0), so a script tells a refused line 143 from SIGTERM; the line on
// standard error names the line. Every other line keeps its code.
inline constexpr int kHelpLineCode = 128;
inline int HelpLineExitCode(int line) {
  constexpr int kLastSignal = 64;
  const int code = ExitCodeOf(line);
  return code > 128 && code <= 128 + kLastSignal ? kHelpLineCode : code;
}

// The exit code of an end asked for by signal `sig`: 128 + sig, the code a
// shell shows for a process that the signal ended (143 for SIGTERM, 129
// for SIGHUP, 130 for SIGINT).
inline int SignalEndCode(int sig) { return 128 + sig; }

// Ends the program because signal `sig` asked it to (exit code
// SignalEndCode(sig)). The run cycle adds the line for standard error.
[[noreturn]] inline void EndBySignal(int sig) { throw ProgramEnd{SignalEndCode(sig), {}}; }

// The one line standard error gets for an end that is not a normal end:
// the end's message ("ferrule: " what failed, and where) and the exit code,
// so a script reads all three from one line.
inline std::string EndLine(const ProgramEnd& end) {
  const std::string text = end.message.empty() ? "ferrule: ended" : end.message;
  return text + " (exit " + std::to_string(end.code) + ")";
}

// Ends the program with the DOS input/output error `dos_error` (100 read,
// 101 write, 106 numeric format, 2 not found, ...), without a message box.
[[noreturn]] void EndWithIoError(int dos_error, const std::string& what);
// The same, with `reason` in place of the error's name on standard error.
[[noreturn]] void EndWithIoError(int dos_error, const std::string& what, const std::string& reason);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_PROGRAM_END_H_
