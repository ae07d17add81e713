#ifndef FERRULE_DUPDB_DATABASE_FIND_H_
#define FERRULE_DUPDB_DATABASE_FIND_H_

// --find-db: why a record was taken for one seen before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dupdb/tool_result.h"
#include "dupdb/used_record.h"
#include "platform/platform.h"

namespace ferrule {

// One stored record found under the key, and the index it was found in.
struct FoundRecord {
  int key = 0;  // 1 ID, 2 VIN, 3 deal number
  int32_t number = 0;
  UsedRecord record;
};

// Looks `key` up in each index file of the database PATH the way a run's
// lookups do: in capitals, cut to the room that index holds (ID 14, VIN 20,
// deal number 8 characters), every further entry of the same key text
// walked in turn, so that each stored record under it is found, in
// ascending record numbers. Opens every file for reading only and changes
// nothing. An index file that is not there is skipped with a line in
// *errors. Refused (ToolResult::kNotDone, its line in *errors): an open marker
// beside the database (its indexes may not hold what the data file does),
// a database that fails the checks a run makes before it opens one, an
// entry naming a record that is not stored.
// Returns ToolResult::kDone when something was found, ToolResult::kNotDone when nothing
// was (a line says so), ToolResult::kNoDataFile.
// REQUIRES: key has at least 2 characters (shorter ones a run never looks
// up).
[[nodiscard]] ToolResult FindInUsedDatabase(Platform& host, std::string_view db_path,
                                            std::string_view key, std::vector<FoundRecord>* found,
                                            std::vector<std::string>* errors);

// The rows for standard output: a header row "Index,Record,From,ID,VIN,
// Deal,Name", then one row a found record, its index as "ID", "VIN" or
// "Deal", quoted as a dump is.
std::string FoundRows(const std::vector<FoundRecord>& found);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DATABASE_FIND_H_
