#ifndef FERRULE_DUPDB_STORE_INTEGRITY_CHECK_H_
#define FERRULE_DUPDB_STORE_INTEGRITY_CHECK_H_

// A read-only check of a used-records database: the data file
// `db_path`.DBT and each index file `db_path`.IX1 .. .IX3 that exists.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace ferrule {

inline constexpr int kCheckSound = 0;
inline constexpr int kCheckDamaged = 1;     // something is wrong; the report says what
inline constexpr int kCheckNoDataFile = 2;  // the data file cannot be opened

// Appends to *report, line by line: each file's header and record count;
// for each index its height, entry count, page fill and whether the entries
// ascend; and every fault found (impossible headers, partial records, bad
// free lists, damaged pages, pages outside 32-64 items, leaves at different
// depths, pages reached twice or never, entries out of order, entries that
// point past the end of the data file). Opens the files for reading only,
// never writes, never ends the program, and reads every page at most once,
// so it stops on any file. Returns kCheckSound when nothing is wrong.
int CheckDatabase(Platform& host, std::string_view db_path, std::string* report);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_INTEGRITY_CHECK_H_
