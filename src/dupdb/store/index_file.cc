// Creating, opening and closing index files.

#include "dupdb/store/data_file.h"
#include "dupdb/store/index_map.h"
#include "dupdb/store/page_stack.h"
#include "dupdb/store/store_error.h"
#include "dupdb/store/store_status.h"

namespace ferrule {

namespace {

// Both bounds matter: the length goes into IndexRecordSize and is later narrowed to uint8_t, so a
// negative or oversized value has to be caught while it is still an int.
bool KeyLengthFits(int key_length) { return key_length >= 0 && key_length <= kMaxKeyLen; }

// A handle opened again without CloseIndex must not see the pages of the
// file it held before.
void ResetIndex(Store& store, IndexFileHandle& index) {
  store.pages->Discard(index);
  DropMap(index);
  index.root = 0;
  index.depth = 0;
  index.cursor.clear();
}

// Call once the header has been read or written, since the root comes from data.root_page. From
// here on index.root is the working copy, and CloseIndex copies it back.
void SetIndexFields(IndexFileHandle& index, int key_length, bool allow_duplicates) {
  index.allow_duplicates = allow_duplicates;
  index.key_length = static_cast<uint8_t>(key_length);
  index.root = index.data.root_page;
  index.depth = 0;
}

// OpenIndex, for reading and writing or for reading only.
void OpenIndexFile(Store& store, IndexFileHandle& index, std::string_view name, int key_length,
                   bool allow_duplicates, OpenMode mode) {
  const RoutineScope routine(store, "OpenIndex");
  ResetIndex(store, index);
  const bool fits = KeyLengthFits(key_length);
  // A length that does not fit still tries the open, with record size 0, so a missing file gives
  // the open's own status and not kStatusKeyTooLong.
  store.status =
      OpenStoreFile(store, index.data, name, fits ? IndexRecordSize(key_length) : 0, mode);
  SetStoreOk(store, store.status.ok());
  if (StoreOk(store)) {
    if (!fits) store.status = Status(kStatusKeyTooLong);
    CheckStatus(store, index.data.name, 0);
    ReadFileHeader(store, index.data, kStatusIndexSizeDiffers);
    SetIndexFields(index, key_length, allow_duplicates);
  }
}

}  // namespace

void MakeIndex(Store& store, IndexFileHandle& index, std::string_view name, int key_length,
               bool allow_duplicates) {
  const RoutineScope routine(store, "MakeIndex");
  ResetIndex(store, index);
  const bool fits = KeyLengthFits(key_length);
  // Unlike OpenIndexFile, there is no StoreOk branch: a file that cannot be created goes to
  // CheckStatus as well.
  store.status = OpenStoreFile(store, index.data, name, fits ? IndexRecordSize(key_length) : 0,
                               OpenMode::kCreate);
  if (!fits) store.status = Status(kStatusKeyTooLong);
  CheckStatus(store, index.data.name, 0);
  WriteNewFileHeader(store, index.data);
  SetStoreOk(store, true);
  SetIndexFields(index, key_length, allow_duplicates);
}

void OpenIndex(Store& store, IndexFileHandle& index, std::string_view name, int key_length,
               bool allow_duplicates) {
  OpenIndexFile(store, index, name, key_length, allow_duplicates, OpenMode::kReadWrite);
}

void OpenIndexForReading(Store& store, IndexFileHandle& index, std::string_view name,
                         int key_length, bool allow_duplicates) {
  OpenIndexFile(store, index, name, key_length, allow_duplicates, OpenMode::kRead);
}

void CloseIndex(Store& store, IndexFileHandle& index) {
  const RoutineScope routine(store, "CloseIndex");
  store.pages->Release(store, index);
  DropMap(index);
  // Must come before CloseDataFile, because the header in the closed file has to name the current
  // root.
  index.data.root_page = index.root;
  CloseDataFile(store, index.data);
  index.depth = 0;
}

// Gives the file up without CloseIndex's steps: pages go through Discard instead of Release, the
// root is not copied back and the result of Close is ignored. A handle with no open file passes
// through.
void LeaveIndex(Store& store, IndexFileHandle& index) {
  ResetIndex(store, index);
  if (index.data.file) (void)index.data.file->Close();
  index.data.file.reset();
}

}  // namespace ferrule
