#include "dupdb/database_repair.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/text_ops.h"
#include "dupdb/database_lock.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/file_header.h"
#include "dupdb/store/index_page.h"
#include "dupdb/store/page_stack.h"
#include "dupdb/stored_records.h"
#include "dupdb/used_record.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

constexpr int kKeys = 3;
constexpr uint64_t kRecord = kUsedRecordSize;
constexpr uint64_t kPage = IndexRecordSize(kMaxKeyLen);
constexpr int32_t kChunkRecords = 4096;

std::string Num(long long n) { return std::to_string(n); }

std::string Stored(long long n) { return Num(n) + (n == 1 ? " stored record" : " stored records"); }

// An open file's header and whole-record count.
struct FileShape {
  uint64_t size = 0;
  FileHeader header;
  int64_t records = 0;  // whole records, header included
};

// Opens `name` for reading; false (and *absent) when it is not there.
Status OpenShape(Platform& host, const std::string& name, uint64_t record_size,
                 std::unique_ptr<HostFile>* file, FileShape* shape) {
  if (Status err = host.OpenFile(name, OpenMode::kRead, file); !err.ok()) return err;
  if (Status err = (*file)->Size(&shape->size); !err.ok()) return err;
  std::array<uint8_t, kFileHeaderBytes> bytes{};
  if (shape->size >= kFileHeaderBytes && ReadBytesAt(**file, 0, bytes))
    shape->header = DecodeFileHeader(bytes);
  shape->records = static_cast<int64_t>(shape->size / record_size);
  return Status::Ok();
}

// The root page's entries against the records they name: a handful of reads
// that tell an index of another key, or of another database, at once.
std::string CheckRootEntries(HostFile& index, HostFile& data, const std::string& name, int key,
                             int64_t root, int64_t data_records) {
  std::vector<uint8_t> bytes(kPage);
  IndexPage page;
  if (!ReadBytesAt(index, static_cast<uint64_t>(root) * kPage, bytes) ||
      DecodePage(bytes, kMaxKeyLen, &page) != nullptr || page.item_count == 0)
    return name + ": its root page is damaged";
  std::array<uint8_t, kUsedRecordSize> record{};
  for (int p = 1; p <= page.item_count; ++p) {
    const PageItem& item = page.Item(p);
    if (item.record_number <= 0 || item.record_number >= data_records)
      return name + " names record " + Num(item.record_number) + ", which is not stored";
    if (!ReadBytesAt(data, static_cast<uint64_t>(item.record_number) * kRecord, record) ||
        UsedRecordKey(record, key) != item.Key())
      return name + " holds \"" + std::string(item.Key()) + "\" for record " +
             Num(item.record_number) + ", which has another key";
  }
  return "";
}

// The problem of index file `key` against `stored` records, or "".
std::string CheckIndexShape(Platform& host, std::string_view db_path, int key, int64_t stored,
                            HostFile& data, int64_t data_records) {
  const std::string name = IndexFileNameOf(db_path, key);
  std::unique_ptr<HostFile> file;
  FileShape s;
  const Status err = OpenShape(host, name, kPage, &file, &s);
  if (err.code() == kDosFileNotFound) return "";  // created, or rebuilt by the run (MissingIndexes)
  if (!err.ok()) return "";                       // the opening says why
  if (s.size < kPage) return name + " is shorter than its header";
  if (s.header.record_size != kPage) {
    // An index of another key length is the opening's to report (1004);
    // a page size that no key length gives, or that the file's size holds
    // no whole number of, is a damaged header, which a rebuild mends.
    const int rs = s.header.record_size;
    const int key_length = (rs - 5) / kPageCapacity - 9;
    if (rs > 5 && (rs - 5) % kPageCapacity == 0 && key_length >= 0 && key_length <= kMaxKeyLen &&
        s.size % static_cast<uint64_t>(rs) == 0)
      return "";
    return name + ": its header is damaged (pages of " + Num(rs) +
           " bytes, which its size does not hold)";
  }
  if (s.size % kPage != 0) return name + " ends in a partial page";
  const int64_t pages = s.records - 1 - s.header.free_count;
  const int64_t root = s.header.root_page;
  if (s.header.free_count < 0 || pages < 0) return name + " has an impossible free count";
  if (stored == 0) {
    if (pages != 0 || root != 0) return name + " holds entries, but no record is stored";
    return "";
  }
  if (root <= 0 || root >= s.records) return name + " holds no entry beside " + Stored(stored);
  const int64_t fewest = (stored + kPageCapacity - 1) / kPageCapacity;
  const int64_t most = (stored - 1) / (kPageCapacity / 2) + 1;
  if (pages < fewest || pages > most)
    return name + " has " + Num(pages) + " pages, which cannot hold one entry for each of " +
           Stored(stored);
  return CheckRootEntries(*file, data, name, key, root, data_records);
}

// Discards the pages of the rebuild's indexes on every way out, so that the
// page stack never refers to handles that are gone.
struct IndexSet {
  explicit IndexSet(Store& s) : store(s) {}
  ~IndexSet() {
    for (IndexFileHandle& index : handles) store.pages->Discard(index);
  }
  Store& store;
  std::array<IndexFileHandle, kKeys> handles;
};

// The first offset from which the file holds only holes (zeros that were
// never written), found with a binary search over the host's "next data"
// answers; the file's size where the host knows no holes.
uint64_t DataEnd(HostFile& file, uint64_t size) {
  uint64_t at = 0;
  if (!file.NextData(0, &at).ok()) return size;
  if (at >= size) return 0;
  uint64_t low = 0, high = size;  // data lies at or after low; none from high on
  while (high - low > kRecord) {
    const uint64_t mid = low + (high - low) / 2;
    if (!file.NextData(mid, &at).ok()) return size;
    if (at >= size)
      high = mid;
    else
      low = at + 1;
  }
  return high;
}

// The number of the last record that stores anything (0: none), searching
// back from the end: records in the holes of a sparse file are skipped
// unread, the others are read a block at a time, and a long search says
// how far it has come on standard error. -1 when a block cannot be read.
int64_t LastWrittenRecord(Platform& host, HostFile& file, const std::string& name, uint64_t size,
                          int64_t whole) {
  constexpr int64_t kProgressEvery = int64_t{1} << 20;
  int64_t end =
      std::min<int64_t>(whole, static_cast<int64_t>((DataEnd(file, size) + kRecord - 1) / kRecord));
  std::vector<uint8_t> block(static_cast<size_t>(kChunkRecords) * kRecord);
  int64_t next_note = end - kProgressEvery;
  while (end > 1) {
    const int64_t first = std::max<int64_t>(1, end - kChunkRecords);
    std::span<uint8_t> bytes(block.data(), static_cast<size_t>(end - first) * kRecord);
    if (!ReadBytesAt(file, static_cast<uint64_t>(first) * kRecord, bytes)) return -1;
    for (int64_t r = end - 1; r >= first; --r)
      if (!StoresNothing(bytes.subspan(static_cast<size_t>(r - first) * kRecord, kRecord)))
        return r;
    end = first;
    if (end <= next_note) {
      host.WriteErrorLine("ferrule: " + name + ": looking back for its last record written, " +
                          Num(end - 1) + " records to go");
      next_note = end - kProgressEvery;
    }
  }
  return 0;
}

// What the data file's end holds that no write finished, cut off; the free
// records in *free. Returns "" or why the file cannot be rebuilt from.
std::string TrimDataFile(Store& store, const std::string& name, RebuildResult* result,
                         std::vector<bool>* free, int64_t* records) {
  Platform& host = store.host;
  std::unique_ptr<HostFile> file;
  Status err = host.OpenFile(name, OpenMode::kReadWrite, &file);
  if (err.code() == kDosFileNotFound) {
    result->data_file = false;
    return "";
  }
  if (!err.ok()) return name + ": " + DosErrorName(err.code());
  uint64_t size = 0;
  if (!(err = file->Size(&size)).ok()) return name + ": " + DosErrorName(err.code());
  if (size < kRecord) {
    // The file was being created: it never held a record.
    (void)file->Close();
    file.reset();
    DataFileHandle data;
    MakeDataFile(store, data, name, kUsedRecordSize);
    if (!StoreOk(store)) return name + ": cannot be created";
    CloseDataFile(store, data);
    result->partial_bytes = size;
    *records = 1;
    free->clear();
    return "";
  }
  std::array<uint8_t, kUsedRecordSize> record{};
  if (!ReadBytesAt(*file, 0, record)) return name + ": the header cannot be read";
  const FileHeader header = DecodeFileHeader(record);
  if (header.record_size != kRecord)
    return name + ": record size " + Num(header.record_size) + ", not " + Num(kRecord);
  int64_t whole = static_cast<int64_t>(size / kRecord);
  result->partial_bytes = size % kRecord;
  const int64_t written = LastWrittenRecord(store.host, *file, name, size, whole);
  if (written < 0) return name + ": its records cannot be read";
  result->empty_records = whole - (written + 1);
  whole = written + 1;
  if (static_cast<uint64_t>(whole) * kRecord != size) {
    if (!(err = file->Truncate(static_cast<uint64_t>(whole) * kRecord)).ok() ||
        !(err = file->Sync()).ok())
      return name + ": cannot be cut: " + DosErrorName(err.code());
  }
  // The free list is settled as well: a run that did not end may have taken
  // records from it without its header saying so.
  if (const Problem why = SettleFreeList(*file, header, &whole, free); !why.ok())
    return name + ": " + why.text();
  *records = whole;
  return file->Close().ok() ? "" : name + ": cannot be closed";
}

// The free list against the records it names, before a run takes its first
// place: every record on it must be free (nothing past its link), the walk
// must end at -1 without meeting a record twice, and its length must be the
// header's count. A head that names a stored record (an edited header, or a
// run killed while it filled freed places and its marker deleted by hand)
// would otherwise have the next new record written over a stored one.
// Reads the list a block of records at a time: a settled list ascends.
std::string CheckFreeListUse(HostFile& data, const std::string& name, const FileHeader& header,
                             int64_t records) {
  if (header.free_list_head == -1)
    return header.free_count == 0 ? "" : name + " has an impossible free count";
  constexpr int64_t kLinkBlock = 256;
  std::vector<uint8_t> block(static_cast<size_t>(kLinkBlock * kRecord));
  int64_t block_first = -1, block_n = 0;
  std::vector<bool> seen(static_cast<size_t>(records), false);
  int64_t count = 0;
  for (int64_t r = header.free_list_head; r != -1; ++count) {
    if (r <= 0 || r >= records)
      return name + ": its free list names record " + Num(r) + ", which the file does not hold";
    if (seen[static_cast<size_t>(r)])
      return name + ": its free list runs in a circle at record " + Num(r);
    seen[static_cast<size_t>(r)] = true;
    if (r < block_first || r >= block_first + block_n) {
      block_first = r;
      block_n = std::min(kLinkBlock, records - r);
      std::span<uint8_t> bytes(block.data(), static_cast<size_t>(block_n) * kRecord);
      if (!ReadBytesAt(data, static_cast<uint64_t>(r) * kRecord, bytes))
        return name + ": free record " + Num(r) + " cannot be read";
    }
    const auto record = std::span<const uint8_t>(block).subspan(
        static_cast<size_t>(r - block_first) * kRecord, kRecord);
    if (!StoresNothing(record))
      return name + ": its free list names record " + Num(r) + ", which is stored";
    r = LoadInt32(record, 0);
  }
  if (count != header.free_count)
    return name + ": its free list holds " + Num(count) + " records, its header says " +
           Num(header.free_count);
  return "";
}

}  // namespace

std::string UsedRecordKey(std::span<const uint8_t> record, int key) {
  // The fields are no longer than kMaxKeyLen; AddKey would cut them there.
  return Cut(ToUpperCase(UsedRecord::KeyField(record, key)), kMaxKeyLen);
}

CheckOptions UsedDatabaseCheckOptions() {
  CheckOptions options;
  options.record_key = UsedRecordKey;
  options.holds_nothing = StoresNothing;
  return options;
}

Problem QuickCheck(Platform& host, std::string_view db_path, int index_count) {
  const std::string name = DataFileNameOf(db_path);
  std::unique_ptr<HostFile> file;
  FileShape s;
  if (!OpenShape(host, name, kRecord, &file, &s).ok()) return "";  // made, or refused
  if (s.size < kRecord) return name + " is shorter than its header";
  if (s.header.record_size != kRecord) return "";  // 1003 at the opening
  // A partial last record is what a copy of a database of the old system
  // may end in: the next record stored takes its place (the run says so).
  const int64_t stored = s.records - 1 - s.header.free_count;
  if (s.header.free_count < 0 || stored < 0) return name + " has an impossible free count";
  if (std::string problem = CheckFreeListUse(*file, name, s.header, s.records); !problem.empty())
    return problem;
  if (s.records > 1) {
    std::array<uint8_t, kUsedRecordSize> last{};
    if (!ReadBytesAt(*file, static_cast<uint64_t>(s.records - 1) * kRecord, last))
      return name + ": its last record cannot be read";
    if (StoresNothing(last)) return name + " ends in a record that was never written";
  }
  for (int key = 1; key <= std::min(index_count, kKeys); ++key)
    if (std::string problem = CheckIndexShape(host, db_path, key, stored, *file, s.records);
        !problem.empty())
      return problem;
  return "";
}

std::vector<int> MissingIndexes(Platform& host, std::string_view db_path, int index_count) {
  std::vector<int> missing;
  std::unique_ptr<HostFile> file;
  FileShape s;
  if (!OpenShape(host, DataFileNameOf(db_path), kRecord, &file, &s).ok()) return missing;
  if (s.size < kRecord || s.header.record_size != kRecord) return missing;
  if (s.records - 1 - s.header.free_count <= 0) return missing;
  for (int key = 1; key <= std::min(index_count, kKeys); ++key) {
    std::unique_ptr<HostFile> index;
    if (host.OpenFile(IndexFileNameOf(db_path, key), OpenMode::kRead, &index).code() ==
        kDosFileNotFound)
      missing.push_back(key);
  }
  return missing;
}

Problem ContentProblem(Platform& host, std::string_view db_path, int index_count,
                       bool opening_follows) {
  // A data file, or an index file the run opens, made with another record
  // size is the opening's to report (1003, 1004), naming the file.
  std::unique_ptr<HostFile> file;
  FileShape s;
  if (!OpenShape(host, DataFileNameOf(db_path), kRecord, &file, &s).ok() || s.size < kRecord ||
      s.header.record_size != kRecord)
    return "";
  for (int key = 1; opening_follows && key <= std::min(index_count, kKeys); ++key) {
    std::unique_ptr<HostFile> index;
    FileShape is;
    const Status err = OpenShape(host, IndexFileNameOf(db_path, key), kPage, &index, &is);
    if (err.ok() && (is.size < kPage || is.header.record_size != kPage)) return "";
  }
  std::string report;
  CheckFinding finding;
  if (CheckDatabase(host, db_path, &report, UsedDatabaseCheckOptions(), &finding) !=
      CheckResult::kDamaged)
    return "";
  if (!finding.problem.empty()) return finding.problem_file + ": " + finding.problem;
  return "the integrity check finds it damaged";
}

Problem RebuildIndexes(Store& store, std::string_view db_path, int index_count,
                       RebuildResult* result) {
  *result = RebuildResult{};
  const std::string data_name = DataFileNameOf(db_path);
  std::vector<bool> free;
  int64_t records = 0;
  if (std::string why = TrimDataFile(store, data_name, result, &free, &records); !why.empty())
    return why;
  if (!result->data_file) return "";

  IndexSet indexes(store);
  for (int k = 0; k < kKeys; ++k) {
    const std::string name = IndexFileNameOf(db_path, k + 1);
    std::unique_ptr<HostFile> probe;
    const bool there = store.host.OpenFile(name, OpenMode::kRead, &probe).ok();
    probe.reset();
    if (k >= index_count && !there) continue;
    MakeIndex(store, indexes.handles[static_cast<size_t>(k)], name, kMaxKeyLen, true);
    result->rebuilt[static_cast<size_t>(k)] = true;
  }
  std::unique_ptr<HostFile> file;
  if (Status err = store.host.OpenFile(data_name, OpenMode::kRead, &file); !err.ok())
    return Problem(err, data_name + ": " + DosErrorName(err.code()));
  std::vector<uint8_t> chunk(static_cast<size_t>(kChunkRecords) * kRecord);
  for (int64_t first = 1; first < records; first += kChunkRecords) {
    const int64_t n = std::min<int64_t>(kChunkRecords, records - first);
    std::span<uint8_t> bytes(chunk.data(), static_cast<size_t>(n) * kRecord);
    if (!ReadBytesAt(*file, static_cast<uint64_t>(first) * kRecord, bytes))
      return data_name + ": records from " + Num(first) + " on cannot be read";
    for (int64_t i = 0; i < n; ++i) {
      const auto r = static_cast<int32_t>(first + i);
      if (!free.empty() && free[static_cast<size_t>(r)]) continue;
      const auto record = bytes.subspan(static_cast<size_t>(i) * kRecord, kRecord);
      for (int k = 0; k < kKeys; ++k) {
        if (!result->rebuilt[static_cast<size_t>(k)]) continue;
        std::string key = UsedRecordKey(record, k + 1);
        AddKey(store, indexes.handles[static_cast<size_t>(k)], r, key);
      }
      ++result->stored;
    }
  }
  (void)file->Close();
  for (int k = 0; k < kKeys; ++k)
    if (result->rebuilt[static_cast<size_t>(k)])
      CloseIndex(store, indexes.handles[static_cast<size_t>(k)]);
  return "";
}

std::string RebuildNote(std::string_view db_path, const RebuildResult& result) {
  std::string note = "the index files of " + std::string(db_path) +
                     " were rebuilt from its data file (" + Stored(result.stored);
  if (result.empty_records > 0)
    note += "; " + Num(result.empty_records) + " records never written cut from its end";
  if (result.partial_bytes > 0)
    note += "; a partial record of " + Num(static_cast<long long>(result.partial_bytes)) +
            " bytes cut from its end";
  return note + ")";
}

namespace {

// Why a repair was not done, as the problem of its finding: the file the
// text names before its first ": " and what it says of it, or the text
// whole where it names none.
void RefusedRepair(const std::string& why, CheckFinding* finding) {
  if (!finding) return;
  const size_t colon = why.find(": ");
  finding->problem_file = colon == std::string::npos ? "" : why.substr(0, colon);
  finding->problem = colon == std::string::npos ? why : why.substr(colon + 2);
}

}  // namespace

ToolResult RepairUsedDatabase(Platform& host, std::string_view db_path, std::string* report,
                              CheckFinding* finding) {
  if (const Problem unsafe = UnsafeDatabaseFile(host, db_path); !unsafe.ok()) {
    const std::string why = unsafe.text().substr(unsafe.text().find(' ') + 1);
    *report += "Repair: not done: " + why + "\n";
    RefusedRepair(why, finding);
    return ToolResult::kNotDone;
  }
  const bool marker_was_there = OpenMarkerThere(host, db_path);
  if (const Status placed = PlaceOpenMarker(host, db_path); !placed.ok()) {
    const std::string why =
        "cannot place " + OpenMarkerName(db_path) + ": " + DosErrorName(placed.code());
    *report += "Repair: " + why + "\n";
    RefusedRepair(why, finding);
    return ToolResult::kNotDone;
  }
  RebuildResult result;
  Problem why;
  {
    Store store(host);
    why = RebuildIndexes(store, db_path, kKeys, &result);
  }
  if (!why.ok()) {
    if (!marker_was_there) (void)RemoveOpenMarker(host, db_path);
    *report += "Repair: not done: " + why.text() + "\n";
  } else if (!result.data_file) {
    if (!marker_was_there) (void)RemoveOpenMarker(host, db_path);
  } else {
    (void)RemoveOpenMarker(host, db_path);
    *report += "Repair: " + RebuildNote(db_path, result) + "\n";
  }
  const CheckResult check =
      CheckDatabase(host, db_path, report, UsedDatabaseCheckOptions(), finding);
  // A problem the check lists says more than the rebuild's refusal.
  if (!why.ok() && finding && finding->problem.empty()) RefusedRepair(why.text(), finding);
  return ToolResultOf(why.ok() ? check : std::max(check, CheckResult::kDamaged));
}

ToolResult CheckUsedDatabase(Platform& host, std::string_view db_path, std::string* report,
                             std::string* error_line, HostLock* lock, CheckFinding* finding) {
  if (!OpenMarkerThere(host, db_path))
    return ToolResultOf(CheckDatabase(host, db_path, report, UsedDatabaseCheckOptions(), finding));
  if (lock) {
    if (const Problem refused = MakeLockExclusive(db_path, *lock); !refused.ok()) {
      if (error_line) *error_line = refused.text();
      return ToolResult::kBusy;
    }
  }
  *report += "Open marker " + OpenMarkerName(db_path) +
             ": a run ended without closing the database; its index files are rebuilt first\n";
  std::string repair;
  const ToolResult code = RepairUsedDatabase(host, db_path, &repair, finding);
  *report += repair;
  if (error_line)
    *error_line = "ferrule: " + OpenMarkerName(db_path) +
                  " was left behind by a run that did not end; " +
                  (code == ToolResult::kNoDataFile ? std::string("there is no data file")
                                                   : "the index files were rebuilt");
  return code;
}

}  // namespace ferrule
