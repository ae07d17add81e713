#ifndef FERRULE_DUPDB_TOOL_RESULT_H_
#define FERRULE_DUPDB_TOOL_RESULT_H_

#include "dupdb/store/integrity_check.h"

namespace ferrule {

// How a database tool (--check-db, --repair-db, --dump-db, --find-db,
// --forget-run) ended. Each but kDone comes with its line for standard
// error; the driver alone turns it into the exit code the shell sees.
enum class ToolResult {
  kDone,         // done; a check found the database sound
  kNotDone,      // the database is damaged, nothing matched, or the user said no
  kNoDataFile,   // there is no data file
  kBusy,         // another process holds the database's lock
  kWriteFailed,  // standard output cannot be written
};

// A check's finding as the tool's result.
constexpr ToolResult ToolResultOf(CheckResult check) {
  switch (check) {
    case CheckResult::kSound: return ToolResult::kDone;
    case CheckResult::kDamaged: return ToolResult::kNotDone;
    case CheckResult::kNoDataFile: return ToolResult::kNoDataFile;
  }
  return ToolResult::kNotDone;
}

}  // namespace ferrule

#endif  // FERRULE_DUPDB_TOOL_RESULT_H_
