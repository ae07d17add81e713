#ifndef FERRULE_DUPDB_DATABASE_REPAIR_H_
#define FERRULE_DUPDB_DATABASE_REPAIR_H_

// Checking and repairing the used-records database as a whole: the checks
// a run makes before it opens the database, the rebuild of the index files
// from the data file, and the integrity check with content (--check-db,
// --repair-db).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dupdb/database_files.h"
#include "dupdb/problem.h"
#include "dupdb/store/integrity_check.h"
#include "dupdb/store/store.h"
#include "dupdb/tool_result.h"
#include "platform/platform.h"

namespace ferrule {

// The exit code of a run that finds its database damaged.
inline constexpr int kDamagedDatabaseCode = 98;

// The key text that index `key` (1-3) holds for the stored record `record`,
// as AddUsedRecord adds it: the record's ID, VIN or deal number in capitals.
std::string UsedRecordKey(std::span<const uint8_t> record, int key);

// CheckDatabase's options for the used-records database: the content check
// with UsedRecordKey, and a record that stores nothing taken for free, as
// every reader of the data file takes it (stored_records.h).
CheckOptions UsedDatabaseCheckOptions();

// The checks that cost next to nothing, made before a run opens the
// database: the data file's size and header, the free list against the
// records it names, an empty last record, and for each index file 1 to
// `index_count` that is there its size and header against
// the number of stored records (a tree of n entries has between n/64 and
// (n-1)/32 + 1 pages, and a root when n > 0), and the root page's entries
// against the records they name (which tells an index of another key at
// once). Reads headers, the root pages and at most 64 records an index;
// never writes. Returns no problem when nothing is wrong, else what is.
// A file that cannot be opened at all, or one of another record size, is
// left to the opening, which says why.
Problem QuickCheck(Platform& host, std::string_view db_path, int index_count);

// Index files 1 to `index_count` that are missing while the data file
// stores records (none when there is no data file or it stores none). An
// index is derived data: the run that needs one rebuilds it.
std::vector<int> MissingIndexes(Platform& host, std::string_view db_path, int index_count);

// The integrity check with content (CheckDatabase), for a run with
// `index_count` indexes about to decide on the database: no problem when
// it is sound, when there is no data file, or when the data file or (with
// `opening_follows`: the run opens the index files as they are, no rebuild
// comes first) one of the run's index files has another record size, which
// the opening reports; else its first problem, with the file it lies in.
Problem ContentProblem(Platform& host, std::string_view db_path, int index_count,
                       bool opening_follows);

struct RebuildResult {
  bool data_file = true;          // false: there is no data file, nothing was done
  int32_t stored = 0;             // records indexed
  int64_t empty_records = 0;      // records cut from the end that were never written
  uint64_t partial_bytes = 0;     // bytes of a partial last record cut
  std::array<bool, 3> rebuilt{};  // by key number - 1
};

// Rebuilds index files 1 to `index_count`, and any other of 1-3 that is
// there, from the data file (a database kept with fewer keys gains no index
// file that its runs would let go stale). First cuts what a write that never
// ended left at the data file's end (a partial record, records that store
// nothing) and settles the free list (stored_records.h: the places
// that a run which did not end took from it stay that run's records), then
// makes each index anew and adds every stored record's keys in
// record-number order, as the runs that stored them did, so that the
// indexes are byte for byte those of runs that never stopped. Every file is
// synced when it returns. Returns no problem, or why the data file cannot
// be rebuilt from (nothing was changed then). Store failures end
// through the store's fatal report.
// REQUIRES: no file of the database is open in `store`.
Problem RebuildIndexes(Store& store, std::string_view db_path, int index_count,
                       RebuildResult* result);

// One line for standard error about a rebuild (without "ferrule: ").
std::string RebuildNote(std::string_view db_path, const RebuildResult& result);

// --repair-db: refuses a database file another user may have planted
// (database_lock.h), then places the open marker, rebuilds the index files, removes
// the marker, then checks with content (report appended to *report).
// Returns the check's code (integrity_check.h); the check's first problem
// goes to *finding.
[[nodiscard]] ToolResult RepairUsedDatabase(Platform& host, std::string_view db_path,
                                            std::string* report, CheckFinding* finding = nullptr);

// --check-db: when the open marker is there the database is repaired first
// (the report and *error_line say so); then the check with content.
// With `lock` (the database's shared lock, held by the caller), the lock
// is made exclusive before a repair; when it cannot be, nothing is changed
// and the result is ToolResult::kBusy with *error_line saying so.
[[nodiscard]] ToolResult CheckUsedDatabase(Platform& host, std::string_view db_path,
                                           std::string* report, std::string* error_line,
                                           HostLock* lock = nullptr,
                                           CheckFinding* finding = nullptr);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DATABASE_REPAIR_H_
