#ifndef FERRULE_DRIVER_DB_TOOLS_CHECK_DB_H_
#define FERRULE_DRIVER_DB_TOOLS_CHECK_DB_H_

// --check-db and --repair-db: the report, and the one line of a database
// that is not sound.

#include <string>
#include <string_view>

#include "driver/command_line.h"
#include "driver/db_tools/database_modes.h"
#include "driver/mode_end.h"
#include "platform/platform.h"

namespace ferrule {

// What a check or repair (CheckOrRepairDb) found: its exit code, its
// report and its line for standard error, and beside them the check's
// first problem.
struct DatabaseCheck {
  int code = 0;
  std::string report;
  std::string error_line;
  std::string problem;  // the first problem's text; empty when the check found none
  // The file that problem is in; with none, the file the check looked at
  // last, or the database's path when it looked at no file.
  std::string problem_file;
};
DatabaseCheck CheckOrRepairDb(Platform& host, std::string_view db_path, bool repair);

// --check-db and --repair-db, as cl.mode says, on `host`: the report on
// standard output in the --charset; for a database that is not sound one
// line on standard error, the check's own line or else one naming the
// first problem under its file. Gives the exit code.
ModeEnd RunCheckDb(const CommandLine& cl, Platform& host);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DB_TOOLS_CHECK_DB_H_
