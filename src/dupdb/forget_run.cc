/*
 * Takes the records of one run out of the data file in two passes. PlanForget scans without
 * writing and leaves a plan, the matching record numbers and the count of all stored records;
 * ForgetRun takes that plan, places the open marker, scans again and goes on only if both agree.
 * LinkAndCommit then chains the records into the free list and switches the header to it, after
 * which the indexes are rebuilt and the content checked. From the first link until the rebuild
 * succeeds, every failure return leaves the marker in place.
 */
#include "dupdb/forget_run.h"

#include <array>

#include "core/text_ops.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/integrity_check.h"
#include "dupdb/stored_records.h"
#include "dupdb/used_record.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

constexpr uint64_t kRecord = kUsedRecordSize;

std::string Records(size_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

std::string MarkerRefusal(std::string_view db_path) {
  return "ferrule: " + OpenMarkerName(db_path) +
         " is there: a run has the database open, or one did not end; when no run is going, "
         "ferrule --check-db " +
         std::string(db_path) +
         " repairs it, and then the run can be "
         "forgotten";
}

// The records of `data` that runs over `name` stored, and the stored count.
bool Scan(OpenedDataFile& data, const std::string& name, ForgetPlan* plan, std::string* error) {
  // The text after the name ends the match: "SECOND Rec: " does not begin "SECONDS Rec: 1", so a
  // run whose name merely starts the same is left alone.
  const std::string prefix = name + " Rec: ";
  const FreeListWalk walk = WalkFreeList(*data.file, data.header, data.records);
  plan->records.clear();
  plan->stored = 0;
  int64_t failed_at = 0;
  const bool read = ScanRecords(
      *data.file, data.records,
      [&](int32_t r, std::span<const uint8_t> record) {
        // Tested before From is read, because LinkAndCommit overwrites just the first four bytes
        // of a record and a freed one may still carry its old From.
        if (IsFreeRecord(record, r, walk.listed)) return;
        // Counts the records of every run, not just the matching ones, so that ForgetRun also
        // notices when other runs have added or lost some.
        ++plan->stored;
        if (UsedRecord::Decode(record).from.starts_with(prefix)) plan->records.push_back(r);
      },
      &failed_at);
  if (!read)
    *error = "ferrule: " + data.name + ": the records from " + std::to_string(failed_at) +
             " on cannot be read";
  return read;
}

// Steps 2 and 3: the links, then the header that makes the records free.
// A run's records lie side by side, so the links go in by whole blocks of
// records read and written back; the rest of each record is written as it
// was, so that a torn block is still the records it held.
Status LinkAndCommit(OpenedDataFile& data, const std::vector<int32_t>& records) {
  // Bounds the buffer: 10000 adjacent records go as one block of 8192 and one of 1808.
  constexpr size_t kMostInBlock = 8192;
  std::vector<uint8_t> block;
  for (size_t i = 0; i < records.size();) {
    // Extends the block while the numbers are consecutive. With records 21, 22, 23 and 30, the
    // first block holds three records from offset 21 * kRecord, and 30 gets a block of its own.
    size_t j = i + 1;
    while (j < records.size() && j - i < kMostInBlock && records[j] == records[j - 1] + 1) ++j;
    block.resize((j - i) * kRecord);
    const uint64_t at = static_cast<uint64_t>(records[i]) * kRecord;
    if (!ReadBytesAt(*data.file, at, block)) return Status(kDosDiskRead);
    // The link comes from the whole list, not the block, so the chain runs on across blocks: 21 to
    // 22, 22 to 23, 23 to 30, and 30 to the old head of the free list.
    for (size_t k = i; k < j; ++k)
      StoreInt32(std::span(block).subspan((k - i) * kRecord, 4), 0,
                 k + 1 < records.size() ? records[k + 1] : data.header.free_list_head);
    if (const Status written = WriteBytesAt(*data.file, at, block); !written.ok()) return written;
    i = j;
  }
  // Without this sync the new header could reach the disk before the links, and would then name a
  // chain that is not there.
  if (Status err = data.file->Sync(); !err.ok()) return err;
  FileHeader header = data.header;
  // Needs at least one record; PlanForget returns kDone only with a plan that has one.
  header.free_list_head = records.front();
  header.free_count += static_cast<int32_t>(records.size());
  std::array<uint8_t, kUsedRecordSize> bytes{};
  EncodeFileHeader(header, bytes);
  if (const Status written = WriteBytesAt(*data.file, 0, bytes); !written.ok()) return written;
  if (Status err = data.file->Sync(); !err.ok()) return err;
  // A failed close is returned like a failed write, so ForgetRun stops before the rebuild and
  // keeps the marker.
  return data.file->Close();
}

}  // namespace

ToolResult PlanForget(Platform& host, std::string_view db_path, std::string_view name,
                      ForgetPlan* plan, std::vector<std::string>* errors) {
  plan->name = ToUpperCase(name);
  OpenedDataFile data;
  if (ToolResult code = OpenUsedDataFile(host, db_path, OpenMode::kRead, &data, errors);
      code != ToolResult::kDone)
    return code;
  if (OpenMarkerThere(host, db_path)) {
    errors->push_back(MarkerRefusal(db_path));
    return ToolResult::kNotDone;
  }
  if (std::string error; !Scan(data, plan->name, plan, &error)) {
    errors->push_back(error);
    return ToolResult::kNotDone;
  }
  if (plan->records.empty()) {
    errors->push_back("ferrule: no stored record of " + data.name + " comes from a run over " +
                      plan->name + "; nothing was removed");
    return ToolResult::kNotDone;
  }
  return ToolResult::kDone;
}

ToolResult ForgetRun(Platform& host, std::string_view db_path, const ForgetPlan& plan,
                     std::string* report, std::vector<std::string>* errors) {
  const std::string path(db_path);
  if (OpenMarkerThere(host, path)) {
    errors->push_back(MarkerRefusal(path));
    return ToolResult::kNotDone;
  }
  if (const Status placed = PlaceOpenMarker(host, path); !placed.ok()) {
    errors->push_back("ferrule: cannot create " + OpenMarkerName(path) + ": " +
                      DosErrorName(placed.code()) + "; nothing was removed");
    return ToolResult::kNotDone;
  }
  OpenedDataFile data;
  std::string error;
  // Scan refills the record list and the count in this copy, leaving the caller's plan intact for
  // the comparison.
  ForgetPlan now = plan;
  ToolResult code = OpenUsedDataFile(host, path, OpenMode::kReadWrite, &data, &error);
  if (code == ToolResult::kDone && !Scan(data, plan.name, &now, &error))
    code = ToolResult::kNotDone;
  // Equal record lists are not enough: if 20 of 60 were planned and another run has since stored 5
  // more, the list still matches but 65 differs from 60.
  if (code == ToolResult::kDone && (now.records != plan.records || now.stored != plan.stored)) {
    error =
        "ferrule: " + data.name + " changed since its records were counted; nothing was removed";
    code = ToolResult::kNotDone;
  }
  if (code != ToolResult::kDone) {
    // The file is closed first, so that the marker does not go while this run still has the data
    // file open for writing.
    data.file.reset();
    (void)RemoveOpenMarker(host, path);  // nothing was written
    errors->push_back(error);
    return code;
  }

  const std::string repairs = "; the next run, or ferrule --check-db " + path + ", puts it right";
  if (const Status err = LinkAndCommit(data, plan.records); !err.ok()) {
    errors->push_back("ferrule: " + data.name + " cannot be written: " + DosErrorName(err.code()) +
                      "; the forget did not finish" + repairs);
    return ToolResult::kWriteFailed;
  }
  data.file.reset();
  RebuildResult rebuilt;
  {
    // The inner scope ends the store's life before the marker is removed and the check opens the
    // database.
    Store store(host);
    if (const Problem why = RebuildIndexes(store, path, 0, &rebuilt); !why.ok()) {
      errors->push_back("ferrule: the index files were not rebuilt: " + why.text() + repairs);
      return ToolResult::kNotDone;
    }
  }
  // A marker that stays is reported but does not stop the work, so kDone can come back with a line
  // in *errors.
  if (const Status removed = RemoveOpenMarker(host, path); !removed.ok())
    errors->push_back("ferrule: " + OpenMarkerName(path) +
                      " cannot be removed: " + DosErrorName(removed.code()) +
                      "; the next run rebuilds the index files once more");
  *report += "Removed " + Records(plan.records.size()) + " stored by runs over " + plan.name +
             "; " + std::to_string(rebuilt.stored) + " stored records remain, the index files " +
             "were rebuilt from them\n";
  std::string check;
  const CheckResult found = CheckDatabase(host, path, &check, UsedDatabaseCheckOptions());
  if (found == CheckResult::kSound) {
    *report += "Content check: sound\n";
    return ToolResult::kDone;
  }
  *report += check;
  errors->push_back("ferrule: after the forget the check does not find " + path +
                    " sound (the report above says why)");
  return ToolResultOf(found);
}

}  // namespace ferrule
