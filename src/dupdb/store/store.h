#ifndef FERRULE_DUPDB_STORE_STORE_H_
#define FERRULE_DUPDB_STORE_STORE_H_

// The keyed record store: fixed-length data files and B-tree index files.
// Every failure of a file step raises the store's fault through ReportFatal
// (store_error.h), except a file that cannot be opened (OpenDataFile,
// OpenIndex) or a data file that cannot be created (MakeDataFile): those
// only clear StoreOk.
//
// The data-file operations carry "DataFile" in their names so that they
// cannot be taken for the platform's file calls; the fatal report still
// names them MakeFile, OpenFile and CloseFile, as it always has.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace ferrule {

inline constexpr int kMaxDataRecSize = 91;
inline constexpr int kMinDataRecSize = 14;
inline constexpr int kMaxKeyLen = 20;
inline constexpr int kPageCapacity = 64;  // B-tree of order 32
inline constexpr int kMinPageStack = 33;  // pages of all open indexes held at once
// What a Store holds unless told otherwise, some 25 MB: where the index
// files are mapped (index_map.h) the pages a run changes, the rest being
// read in place from the operating system's file cache, so memory stays
// flat however large the database grows. Fewer pages cost a write-back of
// a page for more of the keys added (at a million records, 4,096 pages
// took a quarter longer when every page was read into the stack).
inline constexpr size_t kDefaultPageStack = 12288;

class PageStack;  // page_stack.h

// Which store operations are in progress, for the fatal report.
struct RoutineNames {
  std::string outer;  // the operation the program called
  std::string inner;  // the latest operation entered from within it
  int depth = 0;
};

// Where the store stands: `StoreOk` and the fatal report in one.
enum class StoreState {
  kOk,     // StoreOk: the latest operation the caller tests succeeded
  kNotOk,  // not StoreOk: a file not opened or not created, a key not found,
           // already there or none left
  // The fatal report was made (store_error.h). After it nothing of the
  // database may be written (its pages, headers and root numbers stay as
  // the failure left them, and the open marker makes the next run
  // rebuild), and a second report, from a close on the way out, must not
  // replace the first's. The data file's records are the one exception
  // (TakeBackRecord, LeaveDataFile): the records gathered are written into
  // the room set aside for them, since their outputs were written, so that
  // the data file the rebuild reads holds exactly the records the run
  // stored. No operation leaves this state.
  kFailed,
};

// The store's state for one program execution.
struct Store {
  // Reserves the page stack (`page_stack_size` pages, at least
  // kMinPageStack). When that memory cannot be had: StoreStatus 1005 and the
  // fatal report (store_error.h), which ends the program.
  explicit Store(Platform& host, size_t page_stack_size = kDefaultPageStack);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  Platform& host;
  StoreState state = StoreState::kOk;
  // StoreStatus: the latest file step's result (its errno and file kept
  // with it), or one of the store's own (store_status.h).
  Status status;
  RoutineNames routine;
  std::unique_ptr<PageStack> pages;
};

// StoreOk: the latest operation the caller tests succeeded.
inline bool StoreOk(const Store& store) { return store.state == StoreState::kOk; }
// StoreOk := ok, except that a store whose fatal report was made stays so.
inline void SetStoreOk(Store& store, bool ok) {
  if (store.state != StoreState::kFailed) store.state = ok ? StoreState::kOk : StoreState::kNotOk;
}
// The fatal report was made.
inline bool StoreFailed(const Store& store) { return store.state == StoreState::kFailed; }

// An open data file. Must not move while open.
struct DataFileHandle {
  std::unique_ptr<HostFile> file;
  std::string name;  // at most 66 characters
  int32_t free_list_head = -1;
  int32_t free_count = 0;
  int32_t root_page = 0;
  uint16_t record_size = 0;
  int32_t record_count = 0;  // header included
  // The file's size as this handle has made it: its size when opened, and
  // the end of every write since. An index's map never reaches beyond it.
  uint64_t file_bytes = 0;
  // Data files only: records read in one block ahead of a lookup that goes
  // forward through the file, as a run does when it meets again the records
  // an earlier run stored in input order. PutRec keeps the copy current.
  bool read_ahead = false;
  int32_t last_read = -1;  // the record GetRec read last; -1: none yet
  int32_t ahead_first = 0;
  int32_t ahead_count = 0;  // records held in `ahead`, from ahead_first
  std::vector<uint8_t> ahead;
  // Data files only: the file's records read in place where the host has
  // maps, the read-ahead then unused (data_file.cc says when), and the
  // file's size when a map of it was last made or refused.
  std::unique_ptr<HostMap> map;
  uint64_t map_tried = 0;
  // Data files only: records appended at the end and not yet written, from
  // record pending_first on, written in one step (data_file.cc says when).
  bool gather = false;
  int32_t pending_first = 0;
  std::vector<uint8_t> pending;
  // Data files only: AddRec appended its latest record at the end (else it
  // took the free list's head), for TakeBackRecord.
  bool last_appended = false;
};

// One level of an index cursor.
struct CursorLevel {
  int32_t page = 0;
  int position = 0;  // 0: before the page's first item
};

// An open index file. Must not move while open: the page stack refers to it.
struct IndexFileHandle {
  DataFileHandle data;
  bool allow_duplicates = true;
  uint8_t key_length = kMaxKeyLen;
  int32_t root = 0;
  int depth = 0;                    // 0: before the first entry
  std::vector<CursorLevel> cursor;  // levels 1..depth at [0..depth-1]; grows with the tree
  // The file's pages read in place (index_map.h), and the map before the
  // latest one, kept while a page read from it may still be in use.
  std::unique_ptr<HostMap> map;
  std::unique_ptr<HostMap> old_map;
  bool map_refused = false;     // the host has no maps for this file
  std::vector<uint64_t> sound;  // one bit a page: found sound in the map
  // One bit a page: held in the page stack. Most pages a search reaches are
  // not, and this says so without a look into the stack's table.
  std::vector<uint64_t> in_stack;
};

// Record size of an index file for key length `key_length`.
constexpr int IndexRecordSize(int key_length) { return 5 + kPageCapacity * (key_length + 9); }

// Data files. MakeDataFile: StoreOk true and a fresh header written, or
// StoreOk false (store.status ok) when the file cannot be created.
// OpenDataFile: StoreOk true and the header read, or StoreOk false with
// the DOS error in store.status when the file cannot be opened. Every other
// failure is the fatal report.
void MakeDataFile(Store& store, DataFileHandle& file, std::string_view name, int record_size);
void OpenDataFile(Store& store, DataFileHandle& file, std::string_view name, int record_size);
// Writes the records still gathered and the header, syncs the file to the
// disk and closes it.
void CloseDataFile(Store& store, DataFileHandle& file);
// Takes a record number (the free list's head, or the next at the end) and
// writes `record` (record_size bytes) there. A record appended at the end
// may be gathered with the next ones into one write, but only into disk
// room set aside beforehand: the write of a gathered record cannot fail for
// want of room, and where no room can be set aside each record is written
// at once, so a full disk still ends the run at the record it cannot take.
// GetRec and PutRec see gathered records as written.
void AddRec(Store& store, DataFileHandle& file, int32_t& record_number,
            std::span<const uint8_t> record);
// After the fatal report, for the record the latest AddRec took when its
// keys could not all be added: it is not stored. Still gathered, it is
// dropped; written at the end, the file is cut back before it; taken from
// the free list, it is written back as free. The caller's output never got
// it, so the data file must not keep it either. Reports nothing: the first
// failure's report stands; a cut or write that fails leaves the record as
// it is.
void TakeBackRecord(DataFileHandle& file, int32_t record_number);
// After the fatal report, in place of CloseDataFile: writes the records
// still gathered (their room was set aside, so the full disk that stopped
// an index write does not stop them: the outputs hold them) and lets the
// file go, its header unwritten. A failure of that write ends the program
// as a second report does.
void LeaveDataFile(Store& store, DataFileHandle& file);
void GetRec(Store& store, DataFileHandle& file, int32_t record_number, std::span<uint8_t> record);
void PutRec(Store& store, DataFileHandle& file, int32_t record_number,
            std::span<const uint8_t> record);

// Index files.
void MakeIndex(Store& store, IndexFileHandle& index, std::string_view name, int key_length,
               bool allow_duplicates);
void OpenIndex(Store& store, IndexFileHandle& index, std::string_view name, int key_length,
               bool allow_duplicates);
void CloseIndex(Store& store, IndexFileHandle& index);
// For a look that changes nothing: OpenIndex with the file opened for
// reading only (FindKey and NextKey work, AddKey and CloseIndex may not be
// used), and LeaveIndex, which lets its pages go and closes it unwritten.
void OpenIndexForReading(Store& store, IndexFileHandle& index, std::string_view name,
                         int key_length, bool allow_duplicates);
void LeaveIndex(Store& store, IndexFileHandle& index);

// Index search and insertion. The key texts are the caller's variables:
// cutting them to the key length is visible to the caller.
//
// FindKey: true (and StoreOk) when an entry holds exactly the key text;
// record_number is then the lowest record number stored under it and the
// cursor stands at that entry. False otherwise; in an index with duplicates
// key and record_number then hold the entry that follows the search
// position (both unchanged when none follows).
bool FindKey(Store& store, IndexFileHandle& index, int32_t& record_number, std::string& key);
// NextKey: true (and StoreOk) when an entry follows the cursor: key and
// record_number are that entry's and the cursor moves to it. False at the
// end of the index: the outputs are unchanged, the cursor goes back before
// the first entry.
bool NextKey(Store& store, IndexFileHandle& index, int32_t& record_number, std::string& key);
// AddKey: StoreOk false only when the entry is already present (an equal
// key text in an index without duplicates); the cursor goes back before the
// first entry either way.
void AddKey(Store& store, IndexFileHandle& index, int32_t record_number, std::string& key);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_STORE_H_
