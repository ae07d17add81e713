#ifndef FERRULE_DRIVER_DATABASE_MODES_H_
#define FERRULE_DRIVER_DATABASE_MODES_H_

// The command-line modes that look after the used-records database without
// a run: --dump-db, --find-db and --forget-run, and the check of --check-db
// and --repair-db (their mode is in check_db.h).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "driver/mode_end.h"
#include "dupdb/tool_result.h"
#include "platform/platform.h"

namespace ferrule {

// The user's answer to --forget-run's question.
enum class Consent { kYes, kNo, kNoTerminal };
using AskConsent = std::function<Consent(std::string_view question)>;

// The exit code the shell sees for a database tool's result: 0 done (a
// sound database), 1 not done, 2 no data file, kDatabaseBusyCode (97) when
// another process holds the database, and the write error's 101 when
// standard output cannot be written.
int ToolExitCode(ToolResult result);

// --check-db (`repair` false) and --repair-db on `host`: the database's
// lock (shared for a check, made exclusive when it must rebuild; exclusive
// for a repair), then the check or repair. Returns the exit code, with the
// report in *report and a line for standard error in *error_line (for a
// refusal for want of the lock, ending " (exit 97)" as a run's line does),
// and the check's first problem in *finding.
int CheckOrRepairDb(Platform& host, std::string_view db_path, bool repair, std::string* report,
                    std::string* error_line, CheckFinding* finding = nullptr);

// --forget-run's whole course, under the database's exclusive lock: the plan, its count on *out,
// the question (not asked with `yes`), the forget and its check. A question that cannot be asked
// (no terminal) or is not answered yes removes nothing and gives ToolResult::kNotDone with its
// line in *errors.
ToolResult ForgetWithConsent(Platform& host, std::string_view db_path, std::string_view name,
                             bool yes, const AskConsent& ask, std::string* out,
                             std::vector<std::string>* errors);

// Runs the mode `cl` names on `host`: standard output gets the text (what
// --forget-run counts before it asks at once, the rest once the host is
// gone), standard error one line for each fault then; --forget-run asks
// through host.AskOnTerminal.
// REQUIRES: cl.mode is kDumpDb, kFindDb or kForgetRun; `cl` outlives the
// ModeEnd's rest.
ModeEnd RunDatabaseMode(const CommandLine& cl, Platform& host);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DATABASE_MODES_H_
