#include "dupdb/store/data_file.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "dupdb/store/file_header.h"
#include "dupdb/store/page_stack.h"
#include "dupdb/store/store_error.h"
#include "dupdb/store/store_status.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

// Both record-size checks of opening and creating a data file.
void CheckDataRecordSize(Store& store, DataFileHandle& file, int record_size) {
  if (record_size > kMaxDataRecSize)
    store.status = Status(kStatusRecordTooBig);
  else if (record_size < kMinDataRecSize)
    store.status = Status(kStatusRecordTooSmall);
  CheckStatus(store, file.name, 0);
}

// The file must be open and the record number one that can exist.
void CheckRecordStep(Store& store, DataFileHandle& file, int32_t record_number) {
  if (!file.file)
    store.status = Status(kDosFileNotOpen);
  else if (record_number < 0)
    store.status = Status(kStatusBadRecordNumber);
  CheckStatus(store, file.name, record_number);
}

// A read ahead takes this many records at most, and begins only when the
// record asked for lies this close beyond the one read last.
constexpr int32_t kAheadRecords = 256;
constexpr int32_t kAheadReach = 64;

bool HeldAhead(const DataFileHandle& file, int32_t record_number) {
  return record_number >= file.ahead_first && record_number - file.ahead_first < file.ahead_count;
}

// Appended records gathered into one write: as many as fit in this room,
// which is set aside on the disk before the first of them is gathered.
// Small, so that the room held ahead is next to nothing beside the disk.
//
// A gathered record counts as written: its keys are added and its output
// written before the block reaches the disk. That holds at a full disk
// because the block's room is set aside: the block can always be written,
// also after an index page's write met the full disk (LeaveDataFile), and
// the record in hand whose keys could not all be added is dropped from it
// (TakeBackRecord), as it never reaches the output. Where no room can be
// set aside, records are written one by one, and the full disk meets the
// data file at the record in hand, before its output is written.
constexpr size_t kGatherBytes = 32 * 1024;

bool Pending(const DataFileHandle& file, int32_t record_number) {
  const auto count = static_cast<int32_t>(file.pending.size() / file.record_size);
  return record_number >= file.pending_first && record_number - file.pending_first < count;
}

// Writes the gathered records in one step. Their room was set aside, so
// only a failing disk can make it fail; the report names the first of them.
// A block that failed is not written again: what of it reached the disk is
// what the next run's rebuild finds, and no later write (the fault path's)
// may put it behind the failure.
void WritePending(Store& store, DataFileHandle& file) {
  if (file.pending.empty()) return;
  const uint64_t offset = static_cast<uint64_t>(file.pending_first) * file.record_size;
  store.status = file.file->WriteAt(offset, file.pending.data(), file.pending.size());
  if (!store.status.ok()) {
    file.pending.clear();
    file.gather = false;
  }
  CheckStatus(store, file.name, file.pending_first);
  file.file_bytes = std::max(file.file_bytes, offset + file.pending.size());
  file.pending.clear();
}

// Gathers `record`, appended at the end as `record_number`; false when it
// is to be written at once: it is not the next at the end, or no room can
// be set aside for the records to come (the disk is nearly full, or the
// host cannot), and then no record of this file is gathered again.
bool Gather(Store& store, DataFileHandle& file, int32_t record_number,
            std::span<const uint8_t> record) {
  const size_t size = file.record_size;
  if (!file.gather || record.size() < size || record_number != file.record_count - 1) return false;
  if (!file.pending.empty() &&
      record_number != file.pending_first + static_cast<int32_t>(file.pending.size() / size)) {
    WritePending(store, file);
  }
  if (file.pending.empty()) {
    const uint64_t offset = static_cast<uint64_t>(record_number) * size;
    if (!file.file->Reserve(offset, kGatherBytes / size * size).ok()) {
      file.gather = false;
      return false;
    }
    file.pending_first = record_number;
    file.pending.reserve(kGatherBytes);
  }
  file.pending.insert(file.pending.end(), record.begin(), record.begin() + size);
  if (file.pending.size() + size > kGatherBytes) WritePending(store, file);
  return true;
}

Status ReadExactly(HostFile& file, uint64_t offset, uint8_t* buf, size_t n, size_t* got) {
  *got = 0;
  while (*got < n) {
    size_t step = 0;
    if (Status err = file.ReadAt(offset + *got, buf + *got, n - *got, &step); !err.ok()) return err;
    if (step == 0) break;
    *got += step;
  }
  return Status::Ok();
}

}  // namespace

Status OpenStoreFile(Store& store, DataFileHandle& file, std::string_view name, int record_size,
                     OpenMode mode) {
  file = DataFileHandle{};
  file.name.assign(name.substr(0, kMaxStoreFileName));
  file.record_size = static_cast<uint16_t>(record_size);
  if (name.size() > kMaxStoreFileName) return Status(kDosPathNotFound);
  return store.host.OpenFile(file.name, mode, &file.file);
}

void ReadFileHeader(Store& store, DataFileHandle& file, int differs_status) {
  auto record = store.pages->work().first(file.record_size);
  GetRec(store, file, 0, record);
  const FileHeader header = DecodeFileHeader(record);
  file.free_list_head = header.free_list_head;
  file.free_count = header.free_count;
  file.root_page = header.root_page;
  uint64_t size = 0;
  store.status = file.file->Size(&size);
  CheckStatus(store, file.name, 0);
  file.file_bytes = size;
  file.record_count = static_cast<int32_t>(
      std::min<uint64_t>(size / file.record_size, std::numeric_limits<int32_t>::max()));
  if (header.record_size != file.record_size) store.status = Status(differs_status);
  CheckStatus(store, file.name, 0);
}

void WriteNewFileHeader(Store& store, DataFileHandle& file) {
  file.free_list_head = -1;
  file.free_count = 0;
  file.root_page = 0;
  auto record = store.pages->work().first(file.record_size);
  EncodeFileHeader(FileHeader{-1, 0, 0, file.record_size}, record);
  PutRec(store, file, 0, record);
  file.record_count = 1;
}

void TakeRecordNumber(Store& store, DataFileHandle& file, int32_t& record_number,
                      int damaged_status) {
  if (file.free_list_head == -1) {
    if (file.record_count == std::numeric_limits<int32_t>::max()) {
      store.status = Status(kStatusBadRecordNumber);
      ReportFatal(store, file.name, file.record_count);
    }
    record_number = file.record_count++;
    return;
  }
  if (file.free_list_head <= 0) {
    store.status = Status(damaged_status);
    ReportFatal(store, file.name, file.free_list_head);
  }
  record_number = file.free_list_head;
  auto record = store.pages->work().first(file.record_size);
  GetRec(store, file, record_number, record);
  // A free data record is cleared but for its link; one that holds more
  // is stored, and is never written over. (An index page the list names
  // cannot be told apart: this program frees none.)
  if (damaged_status == kStatusDataDamaged &&
      std::any_of(record.begin() + 4, record.end(), [](uint8_t b) { return b != 0; })) {
    store.status = Status(damaged_status);
    ReportFatal(store, file.name, record_number);
  }
  file.free_list_head = LoadInt32(record, 0);
  --file.free_count;
}

void MakeDataFile(Store& store, DataFileHandle& file, std::string_view name, int record_size) {
  const RoutineScope routine(store, "MakeFile");
  store.status = Status::Ok();
  SetStoreOk(store, OpenStoreFile(store, file, name, record_size, OpenMode::kCreate).ok());
  if (StoreOk(store)) {
    CheckDataRecordSize(store, file, record_size);
    WriteNewFileHeader(store, file);
    SetStoreOk(store, true);
    file.read_ahead = true;
    file.gather = true;
  }
}

void OpenDataFile(Store& store, DataFileHandle& file, std::string_view name, int record_size) {
  const RoutineScope routine(store, "OpenFile");
  store.status = OpenStoreFile(store, file, name, record_size, OpenMode::kReadWrite);
  SetStoreOk(store, store.status.ok());
  if (StoreOk(store)) {
    CheckDataRecordSize(store, file, record_size);
    ReadFileHeader(store, file, kStatusDataSizeDiffers);
    file.read_ahead = true;
    file.gather = true;
  }
}

void CloseDataFile(Store& store, DataFileHandle& file) {
  const RoutineScope routine(store, "CloseFile");
  CheckRecordStep(store, file, 0);
  WritePending(store, file);
  auto record = store.pages->work().first(file.record_size);
  EncodeFileHeader(
      FileHeader{file.free_list_head, file.free_count, file.root_page, file.record_size}, record);
  PutRec(store, file, 0, record);
  // On the disk before the caller may take the file for closed cleanly.
  store.status = file.file->Sync();
  if (!store.status.ok()) file.file.reset();
  CheckStatus(store, file.name, 0);
  file.map.reset();
  store.status = file.file->Close();
  file.file.reset();
  CheckStatus(store, file.name, 0);
}

void AddRec(Store& store, DataFileHandle& file, int32_t& record_number,
            std::span<const uint8_t> record) {
  const RoutineScope routine(store, "AddRec");
  CheckRecordStep(store, file, 0);
  file.last_appended = file.free_list_head == -1;
  TakeRecordNumber(store, file, record_number, kStatusDataDamaged);
  if (!Gather(store, file, record_number, record)) PutRec(store, file, record_number, record);
}

void TakeBackRecord(DataFileHandle& file, int32_t record_number) {
  const size_t size = file.record_size;
  const auto gathered = static_cast<int32_t>(file.pending.size() / size);
  if (gathered > 0 && record_number == file.pending_first + gathered - 1) {
    // Still gathered: it never reaches the disk.
    file.pending.resize(file.pending.size() - size);
    if (file.last_appended && record_number == file.record_count - 1) --file.record_count;
    return;
  }
  if (!file.file) return;
  const uint64_t offset = static_cast<uint64_t>(record_number) * size;
  if (file.last_appended) {
    // Written at once at the end of the file: cut off again. A cut needs no
    // room; where even it fails the record stays, whole, and is stored.
    if (record_number == file.record_count - 1 && file.file_bytes == offset + size &&
        file.file->Truncate(offset).ok()) {
      file.file_bytes = offset;
      --file.record_count;
    }
    return;
  }
  // Taken from the free list: written back as the free record it was, at
  // the head of the list again. In place, so no room is needed for it.
  std::vector<uint8_t> free_record(size, 0);
  StoreInt32(free_record, 0, file.free_list_head);
  if (file.file->WriteAt(offset, free_record.data(), size).ok()) {
    file.free_list_head = record_number;
    ++file.free_count;
  }
}

void LeaveDataFile(Store& store, DataFileHandle& file) {
  const RoutineScope routine(store, "CloseFile");
  try {
    if (file.file) WritePending(store, file);
  } catch (const ProgramEnd&) {
    file.map.reset();
    file.file.reset();
    throw;
  }
  file.map.reset();
  file.file.reset();
}

namespace {

// Fills the read-ahead block from `record_number` on when the lookups go
// forward through the file; false when they do not or the block cannot be
// read whole, and the record is then read alone, with that read's report.
bool ReadAhead(DataFileHandle& file, int32_t record_number) {
  if (!file.read_ahead || file.last_read < 0 || record_number <= file.last_read ||
      record_number - file.last_read > kAheadReach)
    return false;
  const int32_t count = std::min(kAheadRecords, file.record_count - record_number);
  if (count < 2) return false;
  const size_t size = file.record_size;
  file.ahead.resize(static_cast<size_t>(count) * size);
  file.ahead_count = 0;
  size_t got = 0;
  const uint64_t offset = static_cast<uint64_t>(record_number) * size;
  if (!ReadExactly(*file.file, offset, file.ahead.data(), file.ahead.size(), &got).ok() ||
      got < size)
    return false;
  file.ahead_first = record_number;
  file.ahead_count = static_cast<int32_t>(got / size);
  return true;
}

// Records are read in place from a read-only map of the file where the
// host has maps: the duplicate decision reads the record of every key it
// finds, mostly one alone, and a call of the host for each cost more than
// the reading (the read-ahead blocks are then not needed either). The map
// covers the file as this handle had written it when the map was made, and
// is made again only once the file has grown by this much, or by an eighth
// of its map (a first run appends all the time). A record beyond it is
// read from the file; so is every record once the map was found cut (a
// file cut shorter behind the program's back, whose missing bytes the map
// shows as zeros), so that such a read reports what it always has.
constexpr uint64_t kRemapStep = uint64_t{64} << 10;

bool ReadMapped(DataFileHandle& file, uint64_t offset, std::span<uint8_t> record) {
  const size_t n = file.record_size;
  if (!file.map || offset + n > file.map->size()) {
    const uint64_t known = file.file_bytes;
    if (offset + n > known || known - file.map_tried < std::max(kRemapStep, file.map_tried / 8))
      return false;
    file.map_tried = known;
    file.map.reset();
    if (!file.file->Map(known, &file.map).ok()) {
      file.map.reset();
      return false;
    }
  }
  if (file.map->Cut()) return false;
  std::copy_n(file.map->data() + offset, std::min(n, record.size()), record.begin());
  return !file.map->Cut();
}

}  // namespace

void GetRec(Store& store, DataFileHandle& file, int32_t record_number, std::span<uint8_t> record) {
  const RoutineScope routine(store, "GetRec");
  CheckRecordStep(store, file, record_number);
  const uint64_t offset = static_cast<uint64_t>(record_number) * file.record_size;
  const size_t n = file.record_size;
  if (Pending(file, record_number)) {
    const auto at =
        file.pending.begin() + static_cast<size_t>(record_number - file.pending_first) * n;
    std::copy_n(at, std::min(n, record.size()), record.begin());
    file.last_read = record_number;
    return;
  }
  if (file.read_ahead && ReadMapped(file, offset, record)) {
    file.last_read = record_number;
    return;
  }
  if (HeldAhead(file, record_number) || ReadAhead(file, record_number)) {
    const auto at = file.ahead.begin() + static_cast<size_t>(record_number - file.ahead_first) * n;
    std::copy_n(at, std::min(n, record.size()), record.begin());
    file.last_read = record_number;
    return;
  }
  file.last_read = record_number;
  std::vector<uint8_t> spare;  // only for a caller's buffer shorter than a record
  uint8_t* into = record.data();
  if (record.size() < n) {
    spare.resize(n);
    into = spare.data();
  }
  size_t got = 0;
  store.status = ReadExactly(*file.file, offset, into, n, &got);
  // A partial record at the end of the file is no record either.
  if (store.status.ok() && got < n) store.status = Status(kStatusReadNothing);
  CheckStatus(store, file.name, record_number);
  if (!spare.empty()) std::copy_n(spare.begin(), record.size(), record.begin());
}

void PutRec(Store& store, DataFileHandle& file, int32_t record_number,
            std::span<const uint8_t> record) {
  const RoutineScope routine(store, "PutRec");
  CheckRecordStep(store, file, record_number);
  if (Pending(file, record_number)) WritePending(store, file);
  const uint64_t offset = static_cast<uint64_t>(record_number) * file.record_size;
  const size_t n = file.record_size;
  if (record.size() >= n) {
    store.status = file.file->WriteAt(offset, record.data(), n);
  } else {
    std::vector<uint8_t> padded(record.begin(), record.end());
    padded.resize(n, 0);
    store.status = file.file->WriteAt(offset, padded.data(), n);
  }
  CheckStatus(store, file.name, record_number);
  file.file_bytes = std::max(file.file_bytes, offset + n);
  if (HeldAhead(file, record_number)) {
    const auto at = file.ahead.begin() + static_cast<size_t>(record_number - file.ahead_first) * n;
    const size_t given = std::min(n, record.size());
    std::copy_n(record.begin(), given, at);
    std::fill(at + given, at + n, 0);
  }
}

}  // namespace ferrule
