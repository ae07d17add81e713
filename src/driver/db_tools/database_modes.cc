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

// The report's first problem, and the file it names last before it: the
// last word of each line that is not indented.
void FindFirstProblem(DatabaseCheck& check) {
  const std::string& report = check.report;
  for (size_t start = 0; start < report.size();) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] != ' ') {
      check.problem_file = line.substr(line.rfind(' ') + 1);
    } else if (const size_t at = line.find("PROBLEM: "); at != std::string::npos) {
      check.problem = line.substr(at + 9);
      return;
    }
  }
}

// The one line of a check that did not find the database sound.
std::string NotSoundLine(const DatabaseCheck& check, const std::string& path, bool repair) {
  std::string text = "ferrule: " + check.problem_file + ": " +
                     (check.problem.empty() ? "not sound" : check.problem);
  if (check.code == 1 && !repair)
    text += "; ferrule --repair-db " + path + " rebuilds the index files";
  return text + " (exit " + std::to_string(check.code) + ")";
}

}  // namespace

DatabaseCheck CheckOrRepairDb(Platform& host, std::string_view db_path, bool repair) {
  DatabaseCheck check;
  check.code = CheckOrRepairDb(host, db_path, repair, &check.report, &check.error_line);
  check.problem_file = std::string(db_path);
  FindFirstProblem(check);
  return check;
}

ModeEnd RunCheckDb(const CommandLine& cl, Platform& host) {
  const bool repair = cl.mode == CommandLine::Mode::kRepairDb;
  const DatabaseCheck check = CheckOrRepairDb(host, cl.check_db, repair);
  std::fputs(ToOutputCharset(check.report, cl.choices.charset).c_str(), stdout);
  std::string error_line = check.error_line;
  if (check.code != 0 && error_line.empty()) error_line = NotSoundLine(check, cl.check_db, repair);
  if (!error_line.empty()) std::fprintf(stderr, "%s\n", error_line.c_str());
  return ModeEnd{check.code, "", nullptr};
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
    const int code = repair ? RepairUsedDatabase(host, db_path, report)
                            : CheckUsedDatabase(host, db_path, report, error_line, lock.get());
    if (code == kDatabaseBusyCode) *error_line = BusyLine(*error_line);
    return code;
  } catch (const Fault& fault) {
    const ProgramEnd end = ShowFault(host, fault);
    *error_line = end.message;
    return end.code;
  } catch (const ProgramEnd& end) {
    *error_line = end.message;
    return end.code;
  }
}

int ForgetWithConsent(Platform& host, std::string_view db_path, std::string_view name, bool yes,
                      const AskConsent& ask, std::string* out, std::vector<std::string>* errors) {
  // The lock is held from the plan to the check: what is counted and asked
  // about is what is removed.
  std::unique_ptr<HostLock> lock;
  if (const Problem refused =
          LockUsedDatabase(host, db_path, LockKind::kExclusive, "--forget-run", &lock);
      !refused.ok()) {
    errors->push_back(BusyLine(refused.text()));
    return kDatabaseBusyCode;
  }
  if (const Problem unsafe = UnsafeDatabaseFile(host, db_path); !unsafe.ok()) {
    errors->push_back(unsafe.text());
    return kToolNotDone;
  }
  ForgetPlan plan;
  if (int code = PlanForget(host, db_path, name, &plan, errors); code != kToolDone) return code;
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
        return kToolNotDone;
      case Consent::kNoTerminal:
        errors->push_back(
            "ferrule: --forget-run asks before it removes anything, and there is no terminal "
            "to ask on; give --yes to remove without asking. Nothing was removed");
        return kToolNotDone;
    }
  }
  return ForgetRun(host, db_path, plan, out, errors);
}

ModeEnd RunDatabaseMode(const CommandLine& cl, Platform& host) {
  // What is written once the host is gone, and what writes it.
  struct Output {
    std::vector<std::string> errors;
    std::string out;
    bool closed = false;
  };
  auto left = std::make_shared<Output>();
  // The records' texts in the character set the user reads.
  const TextSink write_out = [charset = cl.choices.charset, left](std::string_view text) {
    if (WriteAll(STDOUT_FILENO, ToOutputCharset(text, charset))) return true;
    // Its reader went away: a pipe to `head` that has what it wanted.
    if (errno == EPIPE) left->closed = true;
    return false;
  };
  std::vector<std::string>& errors = left->errors;
  std::string& out = left->out;
  int code = kToolNotDone;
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
        code = DumpUsedDatabase(host, cl.check_db, write_out, &errors);
        break;
      case CommandLine::Mode::kFindDb: {
        std::vector<FoundRecord> found;
        code = FindInUsedDatabase(host, cl.check_db, cl.db_word, &found, &errors);
        if (code == kToolDone) out = FoundRows(found);
        break;
      }
      case CommandLine::Mode::kForgetRun: {
        // What is counted comes before the question, so it goes out first.
        const AskConsent ask = [&](std::string_view question) {
          (void)write_out(out);
          out.clear();
          return AskOnTerminal(host, question);
        };
        code = ForgetWithConsent(host, cl.check_db, cl.db_word, cl.yes, ask, &out, &errors);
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
  const auto rest = [left, write_out](int ended) {
    if (!left->out.empty() && !write_out(left->out) && ended == kToolDone) {
      left->errors.push_back("ferrule: standard output cannot be written");
      ended = kToolWriteFailed;
    }
    // A reader that went away stopped the output: the tool ends quietly
    // with the code of an output it could not write, never by the signal.
    if (left->closed && ended == kToolWriteFailed) return ended;
    for (const std::string& line : left->errors)
      if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    return ended;
  };
  return ModeEnd{code, "", rest};
}

}  // namespace ferrule
