/*
 * Opens the used-records data file, finds its free records and puts its free list in order.
 * OpenUsedDataFile checks the header and counts the records; WalkFreeList follows the links from
 * that header, and ScanRecords passes over the records themselves. SettleFreeList joins the two
 * through IsFreeRecord, then rewrites the links, cuts the file and writes the header, in that
 * order. All offsets are record number times kRecord, so a file with another record size is
 * refused at the opening.
 */
#include "dupdb/stored_records.h"

#include <algorithm>
#include <array>

#include "dupdb/database_files.h"
#include "dupdb/used_record.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

// Unsigned 64-bit, so that a record number times the size is computed in 64 bits.
constexpr uint64_t kRecord = kUsedRecordSize;
constexpr int64_t kBlockRecords = 8192;

std::string Num(long long n) { return std::to_string(n); }

}  // namespace

ToolResult OpenUsedDataFile(Platform& host, std::string_view db_path, OpenMode mode,
                            OpenedDataFile* data, std::string* error) {
  data->name = DataFileNameOf(db_path);
  if (Status err = host.OpenFile(data->name, mode, &data->file); !err.ok()) {
    *error = "ferrule: cannot open " + data->name + ": " +
             OpenFailureReason(host, data->name, err.code());
    // Only a missing file or path counts as no data file; a file that is there but cannot be
    // opened is kNotDone.
    return err.code() == kDosFileNotFound || err.code() == kDosPathNotFound
               ? ToolResult::kNoDataFile
               : ToolResult::kNotDone;
  }
  uint64_t size = 0;
  std::array<uint8_t, kFileHeaderBytes> bytes{};
  if (!data->file->Size(&size).ok() || size < kRecord || !ReadBytesAt(*data->file, 0, bytes)) {
    *error = "ferrule: " + data->name + " is shorter than its header";
    return ToolResult::kNotDone;
  }
  data->header = DecodeFileHeader(bytes);
  if (data->header.record_size != kRecord) {
    *error = "ferrule: " + data->name + " has records of " + Num(data->header.record_size) +
             " bytes, not " + Num(kRecord) + ": it is no used-records data file";
    return ToolResult::kNotDone;
  }
  // The division drops a partial record at the end: three records and 10 bytes count as 3. The
  // size check above makes the count at least 1.
  data->records = static_cast<int64_t>(size / kRecord);
  return ToolResult::kDone;
}

ToolResult OpenUsedDataFile(Platform& host, std::string_view db_path, OpenMode mode,
                            OpenedDataFile* data, std::vector<std::string>* errors) {
  std::string error;
  const ToolResult code = OpenUsedDataFile(host, db_path, mode, data, &error);
  if (code != ToolResult::kDone) errors->push_back(error);
  return code;
}

bool ReadBytesAt(HostFile& file, uint64_t offset, std::span<uint8_t> into) {
  if (!file.Seek(offset).ok()) return false;
  size_t got = 0;
  // A read may give less than was asked, so the rest is asked for again; a step of 0 is the end of
  // the file. On false, `into` may be partly filled.
  while (got < into.size()) {
    size_t step = 0;
    if (!file.Read(into.data() + got, into.size() - got, &step).ok() || step == 0) break;
    got += step;
  }
  return got == into.size();
}

Status WriteBytesAt(HostFile& file, uint64_t offset, std::span<const uint8_t> bytes) {
  if (Status err = file.Seek(offset); !err.ok()) return err;
  return Status(file.Write(bytes.data(), bytes.size()));
}

FreeListWalk WalkFreeList(HostFile& file, const FileHeader& header, int64_t records) {
  FreeListWalk walk;
  // An empty list leaves `listed` without entries, which IsFreeRecord must test before it indexes.
  if (header.free_list_head == -1) return walk;
  walk.listed.assign(static_cast<size_t>(std::max<int64_t>(records, 0)), false);
  // A settled list ascends: the links are read a block of records at a
  // time, not one read for each.
  constexpr int64_t kLinkBlock = 256;
  std::vector<uint8_t> block(static_cast<size_t>(kLinkBlock * kRecord));
  int64_t block_first = -1, block_n = 0;
  // A block starts at the record asked for: from record 10 it covers 10 to 265, so a later link to
  // 200 needs no read. A link back below 10 loads a new block.
  auto link_of = [&](int32_t r, int32_t* link) {
    if (r < block_first || r >= block_first + block_n) {
      block_first = r;
      block_n = std::min(kLinkBlock, records - r);
      std::span<uint8_t> bytes(block.data(), static_cast<size_t>(block_n) * kRecord);
      if (!ReadBytesAt(file, static_cast<uint64_t>(r) * kRecord, bytes)) {
        // Marks the block empty, so that a half-filled buffer answers no later call.
        block_n = 0;
        return false;
      }
    }
    *link =
        LoadInt32(std::span(block).subspan(static_cast<size_t>(r - block_first) * kRecord, 4), 0);
    return true;
  };
  int32_t r = header.free_list_head;
  int32_t link = 0;
  for (; r != -1; r = link) {
    // The order matters: the range is checked before `listed` is indexed, and the link is read
    // before it is compared. With links 5, 9, 5 the walk stops at the second 5.
    if (r <= 0 || r >= records || walk.listed[static_cast<size_t>(r)] || !link_of(r, &link) ||
        link == 0)
      break;
    walk.listed[static_cast<size_t>(r)] = true;
    walk.order.push_back(r);
  }
  // Each break leaves r at a record number or a bad link, never -1, so -1 here means the list was
  // followed to its end.
  walk.whole = r == -1;
  return walk;
}

// REQUIRES: `record` has at least four bytes.
bool StoresNothing(std::span<const uint8_t> record) {
  return std::all_of(record.begin() + 4, record.end(), [](uint8_t b) { return b == 0; });
}

bool IsFreeRecord(std::span<const uint8_t> record, int32_t number,
                  const std::vector<bool>& listed) {
  if (StoresNothing(record)) return true;
  return !listed.empty() && listed[static_cast<size_t>(number)];
}

bool ScanRecords(HostFile& file, int64_t records,
                 const std::function<void(int32_t, std::span<const uint8_t>)>& visit,
                 int64_t* failed_at) {
  std::vector<uint8_t> block(static_cast<size_t>(kBlockRecords * kRecord));
  // Record 0 is the header and is skipped. With 10000 records the blocks are 1 to 8192 and 8193 to
  // 9999. The span given to `visit` points into the shared buffer and is overwritten by the next
  // block.
  for (int64_t first = 1; first < records; first += kBlockRecords) {
    const int64_t n = std::min(kBlockRecords, records - first);
    std::span<uint8_t> bytes(block.data(), static_cast<size_t>(n) * kRecord);
    if (!ReadBytesAt(file, static_cast<uint64_t>(first) * kRecord, bytes)) {
      *failed_at = first;
      return false;
    }
    for (int64_t i = 0; i < n; ++i)
      visit(static_cast<int32_t>(first + i),
            bytes.subspan(static_cast<size_t>(i) * kRecord, kRecord));
  }
  return true;
}

Problem SettleFreeList(HostFile& file, const FileHeader& header, int64_t* records,
                       std::vector<bool>* free) {
  const FreeListWalk walk = WalkFreeList(file, header, *records);
  free->assign(static_cast<size_t>(*records), false);
  bool cleared = true;
  int64_t failed_at = 0;
  if (!ScanRecords(
          file, *records,
          [&](int32_t r, std::span<const uint8_t> record) {
            if (!IsFreeRecord(record, r, walk.listed)) return;
            (*free)[static_cast<size_t>(r)] = true;
            // A listed record with old bytes past its link is free but not yet cleared, so the
            // list cannot pass as settled.
            cleared = cleared && StoresNothing(record);
          },
          &failed_at))
    return "records from " + Num(failed_at) + " on cannot be read";
  // With 8 records and 3, 5, 6 and 7 free, end drops to 5 and only 3 stays listed. It never goes
  // below 1, which keeps the header.
  int64_t end = *records;
  while (end > 1 && (*free)[static_cast<size_t>(end - 1)]) --end;
  std::vector<int32_t> ascending;
  for (int64_t r = 1; r < end; ++r)
    if ((*free)[static_cast<size_t>(r)]) ascending.push_back(static_cast<int32_t>(r));
  const auto count = static_cast<int32_t>(ascending.size());
  if (end == *records && cleared && walk.whole && walk.order == ascending &&
      header.free_count == count)
    return "";

  // Each record is cleared with its link already in place, and the header
  // comes last: whatever instant this stops at, the rule still finds every
  // free record, and a stored one is never touched.
  std::vector<uint8_t> run;
  // Neighbours are written together: for 3, 4, 7 the first run holds 3 and 4 with links 4 and 7,
  // the second holds 7 with link -1.
  for (size_t i = 0; i < ascending.size();) {
    size_t j = i + 1;
    while (j < ascending.size() && ascending[j] == ascending[j - 1] + 1) ++j;
    run.assign((j - i) * kRecord, 0);
    for (size_t k = i; k < j; ++k) {
      const int32_t next = k + 1 < ascending.size() ? ascending[k + 1] : -1;
      StoreInt32(std::span(run).subspan((k - i) * kRecord, 4), 0, next);
    }
    if (const Status written =
            WriteBytesAt(file, static_cast<uint64_t>(ascending[i]) * kRecord, run);
        !written.ok())
      return Problem(written, "record " + Num(ascending[i]) +
                                  " cannot be written: " + DosErrorName(written.code()));
    i = j;
  }
  // Should it stop before the header is written, the old head may name a record that was cut; the
  // walk then breaks at its range check, and the cleared records are still known by their content.
  if (end < *records) {
    if (Status err = file.Truncate(static_cast<uint64_t>(end) * kRecord); !err.ok())
      return Problem(err, "cannot be cut: " + DosErrorName(err.code()));
  }
  // A whole record is written, so the bytes of record 0 past the header fields become zero.
  std::array<uint8_t, kUsedRecordSize> bytes{};
  EncodeFileHeader(FileHeader{ascending.empty() ? -1 : ascending[0], count, header.root_page,
                              header.record_size},
                   bytes);
  if (const Status written = WriteBytesAt(file, 0, bytes); !written.ok())
    return Problem(written, "the header cannot be written: " + DosErrorName(written.code()));
  if (Status err = file.Sync(); !err.ok())
    return Problem(err, "cannot be synced: " + DosErrorName(err.code()));
  *records = end;
  // Drops the flags of the records cut off, so that `free` again has one entry for each record.
  free->resize(static_cast<size_t>(end));
  return "";
}

}  // namespace ferrule
