#include "driver/db_tools/database_modes.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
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

namespace ferrule {

namespace {

// The question, answered by one key of the terminal as every question of
// the program is: Y or T for yes, N or F for no, in either case. Ctrl+C,
// Escape, the end of the input and an end signal are no: nothing is
// removed.
Consent AskOnTerminal(Platform& host, std::string_view question) {
  const int key = host.AskOnTerminal(question, "YTNF");
  if (key == Platform::kNoTerminal) return Consent::kNoTerminal;
  const int upper = std::toupper(key);
  return upper == 'Y' || upper == 'T' ? Consent::kYes : Consent::kNo;
}

// A refusal for want of the lock ends with its exit code, as a run's line
// does, so that a script tells it from the other failures by the line alone.
std::string BusyLine(const std::string& refused) {
  return EndLine(ProgramEnd{kDatabaseBusyCode, refused});
}

// What a tool writes once its host is gone.
struct LeftOutput {
  std::vector<std::string> errors;
  std::string out;
  bool closed = false;  // standard output's reader went away
};

// The output still to go, then the lines for standard error. Gives the
// exit code.
int WriteTheRest(const TextSink& write_out, std::string& out, std::vector<std::string>& errors,
                 const bool& closed, int code) {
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
                    std::string* error_line, CheckFinding* finding) {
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
        repair ? RepairUsedDatabase(host, db_path, report, finding)
               : CheckUsedDatabase(host, db_path, report, error_line, lock.get(), finding);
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

ModeEnd RunDatabaseMode(const CommandLine& cl, Platform& host) {
  // What is written once the host is gone waits here.
  const auto left = std::make_shared<LeftOutput>();
  std::vector<std::string>& errors = left->errors;
  std::string& out = left->out;
  int code = ToolExitCode(ToolResult::kNotDone);
  // The records' texts in the character set the user reads.
  bool& closed = left->closed;
  const TextSink write_out = [&cl, &closed](std::string_view text) {
    if (WriteAll(STDOUT_FILENO, ToOutputCharset(text, cl.choices.charset))) return true;
    // Its reader went away: a pipe to `head` that has what it wanted.
    if (errno == EPIPE) closed = true;
    return false;
  };
  {  // the work on the host, the lock held for it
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
  return ModeEnd{code, "", [left, write_out](int ended) {
                   return WriteTheRest(write_out, left->out, left->errors, left->closed, ended);
                 }};
}

}  // namespace ferrule
