#include "driver/database_modes.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>

#include "driver/fault_report.h"
#include "dupdb/database_dump.h"
#include "dupdb/database_find.h"
#include "dupdb/database_lock.h"
#include "dupdb/database_repair.h"
#include "dupdb/forget_run.h"
#include "dupdb/stored_records.h"
#include "output/charset.h"
#include "platform/dos_error.h"
#include "platform/fd_io.h"
#include "platform/program_end.h"
#include "platform/terminal_host.h"

namespace ferrule {

namespace {

// The question on standard error, answered by one key of the terminal as
// every question of the program is: Y or T for yes, N or F for no, in
// either case, other keys ignored. Ctrl+C, Escape, the end of the input
// and an end signal are no: nothing is removed.
Consent AskOnTerminal(Platform& host, std::string_view question) {
  if (::isatty(STDIN_FILENO) != 1) return Consent::kNoTerminal;
  std::cerr << question << std::flush;
  termios saved{};
  const bool moded = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (moded) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);  // a key at once, no echo
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    (void)::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  Consent answer = Consent::kNo;
  char echo = 0;
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (host.EndSignal() != 0) break;
    const int ready = ::poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char key = 0;
    const ssize_t n = ::read(STDIN_FILENO, &key, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    if (upper == 'Y' || upper == 'T') {
      answer = Consent::kYes;
      echo = key;
      break;
    }
    if (upper == 'N' || upper == 'F') {
      echo = key;
      break;
    }
    if (key == 3 || key == 27) break;  // Ctrl+C, Escape
  }
  if (moded) (void)::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (echo != 0) std::cerr << echo;
  std::cerr << std::endl;
  return answer;
}

// A refusal for want of the lock ends with its exit code, as a run's line
// does, so that a script tells it from the other failures by the line alone.
std::string BusyLine(const std::string& refused) {
  return EndLine(ProgramEnd{kDatabaseBusyCode, refused});
}

}  // namespace

int ToolExitCode(ToolResult result) {
  switch (result) {
    case ToolResult::kDone: return 0;
    case ToolResult::kNotDone: return 1;
    case ToolResult::kNoDataFile: return 2;
    case ToolResult::kBusy: return kDatabaseBusyCode;
    case ToolResult::kWriteFailed: return kDosDiskWrite;
  }
  return kAbnormalEndCode;
}

int CheckOrRepairDb(Platform& host, std::string_view db_path, bool repair, std::string* report,
                    std::string* error_line) {
  try {
    std::unique_ptr<HostLock> lock;
    if (const Problem refused =
            LockUsedDatabase(host, db_path, repair ? LockKind::kExclusive : LockKind::kShared,
                             repair ? "--repair-db" : "--check-db", &lock);
        !refused.ok()) {
      *error_line = BusyLine(refused.text());
      return kDatabaseBusyCode;
    }
    error_line->clear();
    const ToolResult result =
        repair ? RepairUsedDatabase(host, db_path, report)
               : CheckUsedDatabase(host, db_path, report, error_line, lock.get());
    if (result == ToolResult::kBusy) *error_line = BusyLine(*error_line);
    return ToolExitCode(result);
  } catch (const Fault& fault) {
    const ProgramEnd end = ShowFault(host, fault);
    *error_line = end.message;
    return end.code;
  } catch (const ProgramEnd& end) {
    *error_line = end.message;
    return end.code;
  }
}

ToolResult ForgetWithConsent(Platform& host, std::string_view db_path, std::string_view name,
                             bool yes, const AskConsent& ask, std::string* out,
                             std::vector<std::string>* errors) {
  // The lock is held from the plan to the check: what is counted and asked
  // about is what is removed.
  std::unique_ptr<HostLock> lock;
  if (const Problem refused =
          LockUsedDatabase(host, db_path, LockKind::kExclusive, "--forget-run", &lock);
      !refused.ok()) {
    errors->push_back(BusyLine(refused.text()));
    return ToolResult::kBusy;
  }
  if (const Problem unsafe = UnsafeDatabaseFile(host, db_path); !unsafe.ok()) {
    errors->push_back(unsafe.text());
    return ToolResult::kNotDone;
  }
  ForgetPlan plan;
  if (ToolResult planned = PlanForget(host, db_path, name, &plan, errors);
      planned != ToolResult::kDone)
    return planned;
  const size_t n = plan.records.size();
  *out += std::to_string(n) + " of " + std::to_string(plan.stored) +
          " stored records come from runs over " + plan.name + "\n";
  if (!yes) {
    const std::string question = "Remove " + std::string(n == 1 ? "it" : "them") + " from " +
                                 std::string(db_path) + "? (Y/N) ";
    switch (ask(question)) {
      case Consent::kYes: break;
      case Consent::kNo:
        errors->push_back("ferrule: not confirmed; nothing was removed");
        return ToolResult::kNotDone;
      case Consent::kNoTerminal:
        errors->push_back(
            "ferrule: --forget-run asks before it removes anything, and there is no terminal "
            "to ask on; give --yes to remove without asking. Nothing was removed");
        return ToolResult::kNotDone;
    }
  }
  return ForgetRun(host, db_path, plan, out, errors);
}

int RunDatabaseMode(const CommandLine& cl) {
  // As for --check-db: a failure of the store ends through its fatal
  // report, whose one key wait is answered.
  TerminalOptions options;
  options.no_wait = true;
  options.keys.push_back('\r');
  std::vector<std::string> errors;
  std::string out;
  int code = ToolExitCode(ToolResult::kNotDone);
  // The records' texts in the character set the user reads.
  bool closed = false;
  const TextSink write_out = [&cl, &closed](std::string_view text) {
    if (WriteAll(STDOUT_FILENO, ToOutputCharset(text, cl.choices.charset))) return true;
    // Its reader went away: a pipe to `head` that has what it wanted.
    if (errno == EPIPE) closed = true;
    return false;
  };
  {
    TerminalHost host(options);
    try {
      // A dump or a find only reads: a shared lock (a forget takes its own).
      std::unique_ptr<HostLock> lock;
      if (cl.mode != CommandLine::Mode::kForgetRun) {
        const Problem refused = LockUsedDatabase(
            host, cl.check_db, LockKind::kShared,
            cl.mode == CommandLine::Mode::kDumpDb ? "--dump-db" : "--find-db", &lock);
        if (!refused.ok()) throw ProgramEnd{kDatabaseBusyCode, BusyLine(refused.text())};
      }
      switch (cl.mode) {
        case CommandLine::Mode::kDumpDb:
          code = ToolExitCode(DumpUsedDatabase(host, cl.check_db, write_out, &errors));
          break;
        case CommandLine::Mode::kFindDb: {
          std::vector<FoundRecord> found;
          const ToolResult result =
              FindInUsedDatabase(host, cl.check_db, cl.db_word, &found, &errors);
          if (result == ToolResult::kDone) out = FoundRows(found);
          code = ToolExitCode(result);
          break;
        }
        case CommandLine::Mode::kForgetRun: {
          // What is counted comes before the question, so it goes out first.
          const AskConsent ask = [&](std::string_view question) {
            (void)write_out(out);
            out.clear();
            return AskOnTerminal(host, question);
          };
          code = ToolExitCode(
              ForgetWithConsent(host, cl.check_db, cl.db_word, cl.yes, ask, &out, &errors));
          break;
        }
        default: break;
      }
    } catch (const Fault& fault) {
      const ProgramEnd end = ShowFault(host, fault);
      code = end.code;
      errors.push_back(end.message);
    } catch (const ProgramEnd& end) {
      code = end.code;
      errors.push_back(end.message);
    }
  }
  if (!out.empty() && !write_out(out) && code == ToolExitCode(ToolResult::kDone)) {
    errors.push_back("ferrule: standard output cannot be written");
    code = ToolExitCode(ToolResult::kWriteFailed);
  }
  // A reader that went away stopped the output: the tool ends quietly with
  // the code of an output it could not write, never by the signal.
  if (closed && code == ToolExitCode(ToolResult::kWriteFailed)) return code;
  for (const std::string& line : errors)
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
  return code;
}

}  // namespace ferrule
