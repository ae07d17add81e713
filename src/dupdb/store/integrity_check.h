#ifndef FERRULE_DUPDB_STORE_INTEGRITY_CHECK_H_
#define FERRULE_DUPDB_STORE_INTEGRITY_CHECK_H_

// A read-only check of a used-records database: the data file
// `db_path`.DBT and each index file `db_path`.IX1 .. .IX3 that exists.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace ferrule {

// What a check found, from the best to the worst.
enum class CheckResult {
  kSound,
  kDamaged,     // something is wrong; the report says what
  kNoDataFile,  // the data file cannot be opened
};

// Appends to *report, line by line: each file's header and record count;
// for each index its height, entry count, page fill and whether the entries
// ascend; and every fault found (impossible headers, partial records, bad
// free lists, damaged pages, pages outside 32-64 items, leaves at different
// depths, pages reached twice or never, entries out of order, entries that
// point past the end of the data file). Opens the files for reading only,
// never writes, never ends the program, and reads every page at most once,
// so it stops on any file. Returns CheckResult::kSound when nothing is wrong.
//
// With options.record_key set it also compares content: every entry of each
// index must name a stored record (one not on the free list) whose key, as
// record_key gives it, is the entry's key; every stored record must be found
// in each index under its key (the entry count equals the stored-record
// count). An index file that is missing is noted, with the runs that
// rebuild it, and is no damage: it is derived data, and the run that needs
// it rebuilds it. Nor is a partial last record of the data file, which the
// next record stored takes the place of. The comparison is a sum of 128-bit hashes of the
// (key, record number) pairs on either side, so it needs one pass over the
// data file and no memory that grows with the database.
struct CheckOptions {
  // The key text that index `key` (1-3) holds for a stored record.
  std::function<std::string(std::span<const uint8_t> record, int key)> record_key;
  // True for a record off the free list that is a free place all the same
  // (one that holds nothing), as every other reader of the file takes it:
  // it is not stored, and a place the list lost (a problem). Without it
  // every record off the list is stored.
  std::function<bool(std::span<const uint8_t> record)> holds_nothing;
};
// The first problem a check found and the file it is in, as values, for
// the one line that says why a database is not sound (a repair refused
// puts its reason here); `last_file` is the last file it looked at,
// problem or none.
struct CheckFinding {
  std::string problem;  // empty: no problem listed
  std::string problem_file;
  std::string last_file;
};
CheckResult CheckDatabase(Platform& host, std::string_view db_path, std::string* report,
                          const CheckOptions& options = {}, CheckFinding* finding = nullptr);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_INTEGRITY_CHECK_H_
