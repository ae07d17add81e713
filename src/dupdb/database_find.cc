/*
 * Finds stored records by key, searching the index files first and reading the data file
 * afterwards. An open marker or a failed quick check ends the call before any index is searched.
 * Each index then adds pairs of index number and record number, and every pair is checked against
 * the data file before it becomes a result. The rows for output are built with the dump's own row
 * writer, so both quote alike.
 */
#include "dupdb/database_find.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/text_ops.h"
#include "dupdb/database_dump.h"
#include "dupdb/database_files.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/store.h"
#include "dupdb/stored_records.h"
#include "dupdb/used_database.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr size_t kSmallPageStack = 64;  // a lookup touches one path of each tree
// The empty entry at 0 lets an index number from 1 to 3 select its name directly.
constexpr std::array<std::string_view, 4> kKeyNames = {"", "ID", "VIN", "Deal"};
constexpr std::array<std::string_view, 4> kKeyPlural = {"", "customer IDs", "VINs", "deal numbers"};

// Any failure to open counts as not there, not just a missing file.
bool FileThere(Platform& host, const std::string& name) {
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(name, OpenMode::kRead, &file).ok()) return false;
  (void)file->Close();
  return true;
}

// The record numbers that index `key` holds under `text`.
std::vector<int32_t> Lookup(Store& store, IndexFileHandle& index, const std::string& text) {
  std::vector<int32_t> numbers;
  int32_t number = 0;
  std::string k = text;
  // Both calls overwrite number and k, so the wanted text stays in `text` for the comparison. With
  // entries ABC 4, ABC 9 and ABD 2, a search for ABC collects 4 and 9 and stops at ABD.
  if (!FindKey(store, index, number, k)) return numbers;
  do {
    numbers.push_back(number);
  } while (NextKey(store, index, number, k) && k == text);
  return numbers;
}

}  // namespace

ToolResult FindInUsedDatabase(Platform& host, std::string_view db_path, std::string_view key,
                              std::vector<FoundRecord>* found, std::vector<std::string>* errors) {
  OpenedDataFile data;
  if (ToolResult code = OpenUsedDataFile(host, db_path, OpenMode::kRead, &data, errors);
      code != ToolResult::kDone)
    return code;
  const std::string path(db_path);
  if (OpenMarkerThere(host, path)) {
    errors->push_back("ferrule: " + OpenMarkerName(path) +
                      " is there: a run has the database open, or one did not end, so its "
                      "index files may not hold what its data file does; when no run is "
                      "going, ferrule --check-db " +
                      path + " repairs it");
    return ToolResult::kNotDone;
  }
  // This ends as the highest index number found, not a count: with only .IX1 and .IX3 there, it is
  // 3.
  int present = 0;
  for (int d = 1; d <= kMaxIndexKeys; ++d)
    if (FileThere(host, IndexFileNameOf(path, d))) present = d;
  if (const Problem problem = QuickCheck(host, path, present); !problem.ok()) {
    errors->push_back("ferrule: the used-records database " + path +
                      " is damaged: " + problem.text() + "; run ferrule --repair-db " + path);
    return ToolResult::kNotDone;
  }

  Store store(host, kSmallPageStack);
  // A record found through two indexes is listed twice, once for each, in index order.
  std::vector<std::pair<int, int32_t>> hits;
  for (int d = 1; d <= kMaxIndexKeys; ++d) {
    const std::string name = IndexFileNameOf(path, d);
    IndexFileHandle index;
    OpenIndexForReading(store, index, name, kMaxKeyLen, true);
    if (!StoreOk(store)) {
      // Only a missing file is passed over; any other failure ends the call, as the answer could
      // lack records without saying so.
      if (store.status.code() == kDosFileNotFound) {
        errors->push_back("ferrule: " + name + " is not there: " +
                          std::string(kKeyPlural[static_cast<size_t>(d)]) + " are not searched");
        continue;
      }
      errors->push_back("ferrule: cannot open " + name + ": " +
                        OpenFailureReason(host, name, store.status.code()));
      return ToolResult::kNotDone;
    }
    // The key is cut afresh for each index, since their rooms differ. A key of 10 characters is
    // searched whole as a VIN, but by its first 8 as a deal number.
    const std::string text = Cut(ToUpperCase(key), static_cast<size_t>(KeyRoom(d)));
    for (int32_t number : Lookup(store, index, text)) hits.emplace_back(d, number);
    LeaveIndex(store, index);
  }

  std::array<uint8_t, kUsedRecordSize> bytes{};
  const FreeListWalk walk = WalkFreeList(*data.file, data.header, data.records);
  for (const auto& [d, number] : hits) {
    // The order matters: the range test keeps a negative number from becoming a huge offset, and
    // the free test needs the bytes just read. Slot 0 is the header, so with data.records at 5 the
    // numbers 1 to 4 pass.
    if (number <= 0 || number >= data.records ||
        !ReadBytesAt(*data.file, static_cast<uint64_t>(number) * kUsedRecordSize, bytes) ||
        IsFreeRecord(bytes, number, walk.listed)) {
      errors->push_back("ferrule: " + IndexFileNameOf(path, d) + " names record " +
                        std::to_string(number) + ", which is not stored; run ferrule --repair-db " +
                        path);
      return ToolResult::kNotDone;
    }
    // Results are added as they pass, so a refusal at a later hit leaves the earlier ones in
    // *found.
    found->push_back(FoundRecord{d, number, UsedRecord::Decode(bytes)});
  }
  // The caller must hand in an empty vector, or old entries would pass for a find.
  if (found->empty()) {
    errors->push_back("ferrule: no stored record has the ID, VIN or deal number " +
                      std::string(key));
    return ToolResult::kNotDone;
  }
  return ToolResult::kDone;
}

std::string FoundRows(const std::vector<FoundRecord>& found) {
  std::string rows = "Index," + std::string(kDumpHeaderRow);
  for (const FoundRecord& f : found) {
    rows += kKeyNames[static_cast<size_t>(f.key)];
    rows += ',';
    // Encoding the record again gives the dump's row writer the bytes it expects; a VIN hit on
    // record 7 starts "VIN,7,".
    AppendDumpRow(rows, f.number, f.record.Encode());
  }
  return rows;
}

}  // namespace ferrule
