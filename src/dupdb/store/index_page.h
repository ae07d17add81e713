#ifndef FERRULE_DUPDB_STORE_INDEX_PAGE_H_
#define FERRULE_DUPDB_STORE_INDEX_PAGE_H_

// B-tree pages of an index file, on disk and in memory.
//
// IndexPage (record 1 and up of an index file of key length L; the page's
// number is its record number):
//
//   Offset              Size    Field       Meaning
//   0                   1       ItemCount   items in use, 0-64
//   1                   4       FirstChild  subtree before item 1; 0 in a leaf
//   5 + (i-1)*(L+9)     L + 9   item i      a PageItem, i = 1..64
//
// PageItem:
//
//   Offset  Size    Field         Meaning
//   0       4       RecordNumber  data record of the entry
//   4       4       ChildPage     subtree between this item and the next;
//                                 0 in a leaf
//   8       1 + L   KeyText       length byte, then room for L characters
//
// Integers little-endian. Item slots past ItemCount and text past a key's
// length carry no meaning and are written as zero.
//
// In memory every item has room for kMaxKeyLen characters whatever the
// file's key length; EncodePage/DecodePage pack and unpack.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "dupdb/store/store.h"

namespace ferrule {

struct PageItem {
  int32_t record_number = 0;
  int32_t child_page = 0;
  uint8_t key_length = 0;
  std::array<char, kMaxKeyLen> key{};

  std::string_view Key() const { return {key.data(), key_length}; }
  // REQUIRES: text.size() <= kMaxKeyLen.
  void SetKey(std::string_view text);
};

struct IndexPage {
  int item_count = 0;
  int32_t first_child = 0;
  std::array<PageItem, kPageCapacity> items{};  // items[0] is item 1

  bool IsLeaf() const { return first_child == 0; }
  // Child page to the right of item p (1..item_count); p = 0: FirstChild.
  int32_t ChildAfter(int p) const { return p == 0 ? first_child : items[p - 1].child_page; }
  const PageItem& Item(int p) const { return items[p - 1]; }
};

// The first n bytes of a and b as unsigned characters: <0, 0 or >0. Eight
// bytes at a time in the program itself: keys are at most 20 characters,
// and a call to memcmp for each step of a page search cost more than the
// comparing.
inline int CompareKeyBytes(const char* a, const char* b, size_t n) {
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x == y) continue;
    if constexpr (std::endian::native == std::endian::little) {
      // The lowest differing byte decides.
      const int shift = std::countr_zero(x ^ y) & ~7;
      return static_cast<uint8_t>(x >> shift) < static_cast<uint8_t>(y >> shift) ? -1 : 1;
    }
    break;
  }
  for (; n > 0; --n, ++a, ++b)
    if (*a != *b) return static_cast<uint8_t>(*a) < static_cast<uint8_t>(*b) ? -1 : 1;
  return 0;
}

// Order of entries: key texts byte by byte by character code, a prefix
// before the longer text; on equal texts, when `by_record` (an index with
// duplicates), the record numbers as signed 32-bit numbers.
// Returns <0, 0 or >0.
inline int CompareEntry(std::string_view key, int32_t record_number, const PageItem& item,
                        bool by_record) {
  size_t n = key.size() < item.key_length ? key.size() : item.key_length;
  int c = CompareKeyBytes(key.data(), item.key.data(), n);
  if (c != 0) return c;
  if (key.size() != item.key_length) return key.size() < item.key_length ? -1 : 1;
  if (!by_record || record_number == item.record_number) return 0;
  return record_number < item.record_number ? -1 : 1;
}

// Binary search of a page for the pair (key, record_number).
struct PageSearch {
  bool equal = false;  // the pair is item r + 1
  int r = 0;           // else the pair lies between item r and item r + 1
};
PageSearch SearchPage(const IndexPage& page, std::string_view key, int32_t record_number,
                      bool by_record);

// Record size of a page of key length L, and the packed size of one item.
constexpr int PackedItemSize(int key_length) { return key_length + 9; }

// A page to search and step through: one held in the page stack, or one
// read in place from its file's map, packed to the file's key length (and
// found sound by CheckPackedPage first). Positions as in IndexPage.
class PageView {
 public:
  PageView() = default;
  explicit PageView(const IndexPage& page) : page_(&page) {}
  PageView(const uint8_t* packed, int key_length)
      : packed_(packed), item_size_(PackedItemSize(key_length)) {}

  int ItemCount() const { return page_ ? page_->item_count : packed_[0]; }
  int32_t ChildAfter(int p) const {
    if (page_) return page_->ChildAfter(p);
    return Load(p == 0 ? packed_ + 1 : PackedItem(p) + 4);
  }
  int32_t RecordNumber(int p) const {
    return page_ ? page_->Item(p).record_number : Load(PackedItem(p));
  }
  std::string_view Key(int p) const {
    if (page_) return page_->Item(p).Key();
    const uint8_t* item = PackedItem(p);
    return {reinterpret_cast<const char*>(item + 9), item[8]};
  }

  const IndexPage* held() const { return page_; }
  const uint8_t* packed() const { return packed_; }
  int item_size() const { return item_size_; }

 private:
  const uint8_t* PackedItem(int p) const { return packed_ + 5 + (p - 1) * item_size_; }
  static int32_t Load(const uint8_t* at) {
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 |
                                static_cast<uint32_t>(at[3]) << 24);
  }

  const IndexPage* page_ = nullptr;
  const uint8_t* packed_ = nullptr;
  int item_size_ = 0;
};

// SearchPage on either kind of page.
PageSearch SearchPage(const PageView& page, std::string_view key, int32_t record_number,
                      bool by_record);

// Writes `page` packed to `key_length` into `record`
// (IndexRecordSize(key_length) bytes), zero where bytes carry no meaning.
// REQUIRES: key_length <= kMaxKeyLen, every used key at most key_length long.
void EncodePage(const IndexPage& page, int key_length, std::span<uint8_t> record);

// Unpacks `record` into `page`. Returns nullptr when the page is sound,
// else what is wrong with it (an ItemCount above 64, a key length byte above
// its room, a negative child page, or a page whose items are partly leaf and
// partly inner links); `page` then holds no meaning.
const char* DecodePage(std::span<const uint8_t> record, int key_length, IndexPage* page);

// The checks of DecodePage alone, on the packed page in place.
const char* CheckPackedPage(std::span<const uint8_t> record, int key_length);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_INDEX_PAGE_H_
