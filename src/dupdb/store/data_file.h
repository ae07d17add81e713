#ifndef FERRULE_DUPDB_STORE_DATA_FILE_H_
#define FERRULE_DUPDB_STORE_DATA_FILE_H_

// File steps that data and index files share; the operations themselves are
// declared in store.h.

#include <cstdint>
#include <string_view>

#include "dupdb/store/store.h"

namespace ferrule {

// Longest file name a handle keeps.
inline constexpr size_t kMaxStoreFileName = 66;

// Clears `file`, names it and opens it (`mode` kCreate or kReadWrite) for
// records of `record_size` bytes. Returns the open's result; a name longer than
// kMaxStoreFileName is refused with 3 (path not found) rather than cut, so
// that no other file is ever created or emptied in its place.
Status OpenStoreFile(Store& store, DataFileHandle& file, std::string_view name, int record_size,
                     OpenMode mode);

// Reads record 0 into the handle and counts the whole records of the file;
// a stored record size other than `record_size` ends through the fatal
// report with `differs_status` (1003 or 1004).
void ReadFileHeader(Store& store, DataFileHandle& file, int differs_status);

// Writes a fresh record 0 (empty free list, root 0); RecordCount := 1.
void WriteNewFileHeader(Store& store, DataFileHandle& file);

// Takes a record number for a new record: the free list's head, or the next
// number at the end of the file. A free-list head that cannot be a record
// (0, the header, or below -1) ends through the fatal report with
// `damaged_status`.
void TakeRecordNumber(Store& store, DataFileHandle& file, int32_t& record_number,
                      int damaged_status);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_DATA_FILE_H_
