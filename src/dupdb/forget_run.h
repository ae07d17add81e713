#ifndef FERRULE_DUPDB_FORGET_RUN_H_
#define FERRULE_DUPDB_FORGET_RUN_H_

// --forget-run: takes the records that runs over one input stored back out
// of the used-records database, after a report was run against the wrong
// database or twice by mistake.
//
// The records are freed through the data file's free list, so that later
// runs put new records in their places, and the three index files are then
// rebuilt from the data file (RebuildIndexes). Rebuilding rather than
// deleting entries from the trees: it needs no deletion in the store at
// all, it gives the very indexes that the remaining records would have had
// if they alone had been stored, and an interruption anywhere costs nothing
// new, as the open marker already makes the next run rebuild.
//
// The order on the disk, so that an end at any instant leaves either the
// database as it was or one with every forgotten record free:
//   1. the open marker is placed (synced);
//   2. each forgotten record gets its free-list link (the records ascending,
//      the last linked to the list as it was); they are still stored, as
//      the header does not name them;
//   3. the data file is synced, then its header names the new list and is
//      synced: from here the records are free;
//   4. RebuildIndexes settles the free list (clears the freed records, cuts
//      those at the end of the file) and rebuilds the indexes, every file
//      synced;
//   5. the marker goes.
// A run or --check-db that finds the marker does step 4 again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dupdb/tool_result.h"
#include "platform/platform.h"

namespace ferrule {

// The longest input name a run stores in From.
inline constexpr size_t kMaxRunName = 8;

struct ForgetPlan {
  std::string name;              // the input name, in capitals
  std::vector<int32_t> records;  // what runs over it stored, ascending
  int64_t stored = 0;            // stored records in all
};

// Finds the stored records whose From begins with `name` in capitals and
// " Rec: " (what a run over that input stores). Reads only. Returns
// ToolResult::kDone with at least one record; ToolResult::kNotDone when none comes from such
// a run, or when the open marker is there (a run has the database open, or
// did not end); ToolResult::kNoDataFile; each but the first with its line in
// *errors.
// REQUIRES: name has 1 to kMaxRunName characters.
[[nodiscard]] ToolResult PlanForget(Platform& host, std::string_view db_path, std::string_view name,
                                    ForgetPlan* plan, std::vector<std::string>* errors);

// Frees the planned records (the steps above), then checks the database
// with content. The data file must still hold the planned records, else
// nothing is done. Appends what was done to *report, and the check's report
// when it does not find the database sound. Returns ToolResult::kDone when the
// check finds it sound; otherwise ToolResult::kNotDone, ToolResult::kNoDataFile or
// ToolResult::kWriteFailed with the line in *errors (the marker then stays when
// anything may have changed, so that the next run puts it right). Store
// failures end through the store's fatal report.
[[nodiscard]] ToolResult ForgetRun(Platform& host, std::string_view db_path, const ForgetPlan& plan,
                                   std::string* report, std::vector<std::string>* errors);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_FORGET_RUN_H_
