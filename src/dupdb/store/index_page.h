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

// Writes `page` packed to `key_length` into `record`
// (IndexRecordSize(key_length) bytes), zero where bytes carry no meaning.
// REQUIRES: key_length <= kMaxKeyLen, every used key at most key_length long.
void EncodePage(const IndexPage& page, int key_length, std::span<uint8_t> record);

// Unpacks `record` into `page`. Returns nullptr when the page is sound,
// else what is wrong with it (an ItemCount above 64, a key length byte above
// its room, a negative child page, or a page whose items are partly leaf and
// partly inner links); `page` then holds no meaning.
const char* DecodePage(std::span<const uint8_t> record, int key_length, IndexPage* page);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_INDEX_PAGE_H_
