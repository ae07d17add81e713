#include "dupdb/store/index_map.h"

#include <algorithm>
#include <span>

#include "dupdb/store/index_page.h"
#include "dupdb/store/store_error.h"
#include "dupdb/store/store_status.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

// A file that grows (a first run writes back pages all the time) is mapped
// again only once it has grown by this much, or by an eighth of its map:
// a new map for each page written back would cost more than the reads it
// saves. Pages of the part not yet mapped are read.
constexpr uint64_t kRemapStep = uint64_t{64} << 10;

[[noreturn]] void Damaged(Store& store, IndexFileHandle& index, int32_t number) {
  store.status = Status(kStatusIndexDamaged);
  ReportFatal(store, index.data.name, number);
}

// Maps the file as far as it has been written; false when it stays as it
// is (not grown enough, no maps on this host).
bool MapAgain(Store& store, IndexFileHandle& index, uint64_t end, int32_t number) {
  if (index.map_refused || !index.data.file) return false;
  const uint64_t have = index.map ? index.map->size() : 0;
  const uint64_t known = index.data.file_bytes;
  if (end > known || (have > 0 && known - have < std::max(kRemapStep, have / 8))) return false;
  std::unique_ptr<HostMap> map;
  Status err = index.data.file->Map(known, &map);
  if (err.code() == kDosInvalidAccess) Damaged(store, index, number);  // shorter than written
  if (!err.ok()) {
    index.map_refused = true;
    return false;
  }
  index.old_map = std::move(index.map);
  index.map = std::move(map);
  return true;
}

}  // namespace

const uint8_t* MappedPage(Store& store, IndexFileHandle& index, int32_t number) {
  const size_t size = index.data.record_size;
  const uint64_t end = (static_cast<uint64_t>(number) + 1) * size;
  if ((!index.map || end > index.map->size()) && !MapAgain(store, index, end, number))
    return nullptr;
  const uint8_t* page = index.map->data() + static_cast<uint64_t>(number) * size;
  const size_t word = static_cast<size_t>(number) / 64;
  const uint64_t bit = uint64_t{1} << (number % 64);
  if (word >= index.sound.size()) index.sound.resize(word + 1 + word / 2);
  if ((index.sound[word] & bit) == 0) {
    if (CheckPackedPage(std::span<const uint8_t>(page, size), index.key_length) != nullptr ||
        index.map->Cut())
      Damaged(store, index, number);
    index.sound[word] |= bit;
  }
  return page;
}

void CheckMapWhole(Store& store, IndexFileHandle& index) {
  if (index.map && index.map->Cut()) Damaged(store, index, 0);
  if (index.old_map && index.old_map->Cut()) Damaged(store, index, 0);
}

void DropMap(IndexFileHandle& index) {
  index.map.reset();
  index.old_map.reset();
  index.map_refused = false;
  index.sound.clear();
}

}  // namespace ferrule
