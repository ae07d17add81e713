#ifndef FERRULE_DUPDB_STORED_RECORDS_H_
#define FERRULE_DUPDB_STORED_RECORDS_H_

// Which records of the used-records data file are stored and which free.
//
// The free records form a list: its head and length are in the header
// (record 0), each free record keeps the number of the next one (-1 at the
// end) in its first four bytes, and this program clears every other byte of
// a record it frees. A stored record always has a source text (From) and 0
// in its first four bytes. The header reaches the disk only when the file
// is closed, so after a run that did not end the list may still begin at
// records that the run has since taken for new ones. What holds whatever
// happened is therefore this:
//
//   a record is free when it holds nothing past its first four bytes, or
//   when the walk of the list from the header reaches it and it holds a
//   link (not 0) of its own.
//
// A record that holds anything else is stored, even one whose From was
// lost (its length byte 0): its keys are still there, and it must be
// neither cleared nor written over. Every reader of the data file (the
// dump, the search, the forget, the rebuild and the checks a run makes)
// asks IsFreeRecord or StoresNothing, so that all of them read it alike.
//
// The walk stops at a record holding 0 (taken by a run), at a link that
// names no record of the file, and at a record reached twice. Every free
// record holds its link before the header names it, and a freed record is
// cleared only after that, so the rule finds every free record at every
// instant of a forget, a run or a settling (below).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dupdb/problem.h"
#include "dupdb/store/file_header.h"
#include "dupdb/tool_result.h"
#include "platform/platform.h"
#include "platform/status.h"

namespace ferrule {

// The data file PATH.DBT opened for the tools, with its header and record
// count (header included, whole records only).
struct OpenedDataFile {
  std::unique_ptr<HostFile> file;
  std::string name;
  FileHeader header;
  int64_t records = 0;
};

// Opens PATH.DBT in `mode` (kRead or kReadWrite) and reads its header.
// Returns ToolResult::kDone, or ToolResult::kNoDataFile / ToolResult::kNotDone with *error the line
// for standard error ("ferrule: ...").
[[nodiscard]] ToolResult OpenUsedDataFile(Platform& host, std::string_view db_path, OpenMode mode,
                                          OpenedDataFile* data, std::string* error);
// The same, with the line for standard error appended to *errors.
[[nodiscard]] ToolResult OpenUsedDataFile(Platform& host, std::string_view db_path, OpenMode mode,
                                          OpenedDataFile* data, std::vector<std::string>* errors);

// Reads (writes) into.size() bytes at `offset`; false (a failed Status
// with the DOS error) when the file gives (takes) fewer.
bool ReadBytesAt(HostFile& file, uint64_t offset, std::span<uint8_t> into);
Status WriteBytesAt(HostFile& file, uint64_t offset, std::span<const uint8_t> bytes);

// What the walk of the free list found.
struct FreeListWalk {
  std::vector<bool> listed;    // by record number; empty when the list is
  std::vector<int32_t> order;  // the records in the order met
  bool whole = true;           // the walk ended at a link of -1
};

// Walks the free list of a file of `records` records (header included) by
// the rule above.
FreeListWalk WalkFreeList(HostFile& file, const FileHeader& header, int64_t records);

// True when `record` holds nothing past its first four bytes (the link of
// a free record): never written, or cleared when it was freed.
bool StoresNothing(std::span<const uint8_t> record);

// True when record `number`, whose bytes are `record`, is free.
bool IsFreeRecord(std::span<const uint8_t> record, int32_t number, const std::vector<bool>& listed);

// Calls `visit` for every record 1..records-1 in file order with its bytes
// and whether it is free, reading the file front to back in large blocks.
// Returns false when a block cannot be read (*failed_at its first record).
bool ScanRecords(HostFile& file, int64_t records,
                 const std::function<void(int32_t, std::span<const uint8_t>)>& visit,
                 int64_t* failed_at);

// Brings the free list into its settled form: every free record (by the
// rule) cleared but for its link, listed in ascending order, the free
// records at the file's end cut off, the header saying so and the file
// synced. Writes nothing when the list is settled already. On return
// *records is the file's record count and *free flags the free records
// (records entries). Returns no problem, or what failed.
// REQUIRES: `header` is the file's record 0; the file is open for writing.
Problem SettleFreeList(HostFile& file, const FileHeader& header, int64_t* records,
                       std::vector<bool>* free);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORED_RECORDS_H_
