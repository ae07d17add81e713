/*
 * Searches B-tree pages, and checks, packs and unpacks their records. A page is searched either as
 * an IndexPage in memory or as packed bytes read in place, and the PageView overload picks the
 * form. Both searches must order entries alike, since the same page may be met in either form. The
 * packed search relies on the count and length bytes, so CheckPackedPage has to accept a record
 * first.
 */
#include "dupdb/store/index_page.h"

#include <algorithm>
#include <cstring>

#include "dupdb/store/file_header.h"

namespace ferrule {

// Clears the whole room first, so that a reused item keeps nothing of a longer key: AB set over
// ABCDE leaves AB and zeros.
void PageItem::SetKey(std::string_view text) {
  key.fill(0);
  key_length = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), key.begin());
}

// Items before l are never above the pair, and items after r are never below it. A miss ends with
// l = r + 1. A match at k moves both bounds, to r = k - 1 and l = k + 1, so their difference of 2
// marks it: a match at item 2 of 3 gives r = 1, l = 3. An empty page gives no match and r = 0.
PageSearch SearchPage(const IndexPage& page, std::string_view key, int32_t record_number,
                      bool by_record) {
  int l = 1, r = page.item_count;
  // The probes depend on each other, and a page of the stack is seldom in
  // the processor's cache: asking for all of its used items at once lets
  // their fetches overlap instead of waiting for one at each probe.
  const char* items = reinterpret_cast<const char*>(page.items.data());
  const size_t used = static_cast<size_t>(r) * sizeof(PageItem);
  for (size_t at = 0; at < used; at += 64) __builtin_prefetch(items + at);
  while (l <= r) {
    int k = (l + r) / 2;
    int c = CompareEntry(key, record_number, page.Item(k), by_record);
    if (c <= 0) r = k - 1;
    if (c >= 0) l = k + 1;
  }
  return {l - r > 1, r};
}

namespace {

// Must give the same order as CompareEntry, or a descent could take another path through a mapped
// page than through a held one.
int ComparePacked(std::string_view key, int32_t record_number, const uint8_t* item,
                  bool by_record) {
  const size_t length = item[8];
  const size_t n = key.size() < length ? key.size() : length;
  const int c = CompareKeyBytes(key.data(), reinterpret_cast<const char*>(item + 9), n);
  if (c != 0) return c;
  if (key.size() != length) return key.size() < length ? -1 : 1;
  if (!by_record) return 0;
  // Built byte by byte because packed items follow each other without alignment; the cast to
  // signed comes before the comparison, which is a signed one.
  const auto stored = static_cast<int32_t>(
      static_cast<uint32_t>(item[0]) | static_cast<uint32_t>(item[1]) << 8 |
      static_cast<uint32_t>(item[2]) << 16 | static_cast<uint32_t>(item[3]) << 24);
  if (record_number == stored) return 0;
  return record_number < stored ? -1 : 1;
}

}  // namespace

PageSearch SearchPage(const PageView& page, std::string_view key, int32_t record_number,
                      bool by_record) {
  if (page.held() != nullptr) return SearchPage(*page.held(), key, record_number, by_record);
  // Skips the count byte and the four bytes of FirstChild.
  const uint8_t* items = page.packed() + 5;
  const size_t item_size = static_cast<size_t>(page.item_size());
  int l = 1, r = page.ItemCount();
  // As above: the probes' lines fetched at once, not one probe at a time.
  const size_t used = static_cast<size_t>(r) * item_size;
  for (size_t at = 0; at < used; at += 64) __builtin_prefetch(items + at);
  while (l <= r) {
    int k = (l + r) / 2;
    int c = ComparePacked(key, record_number, items + static_cast<size_t>(k - 1) * item_size,
                          by_record);
    if (c <= 0) r = k - 1;
    if (c >= 0) l = k + 1;
  }
  return {l - r > 1, r};
}

// Makes the same tests in the same order as DecodePage, so a record passes both or neither. Key
// order and slots past the count are not looked at.
const char* CheckPackedPage(std::span<const uint8_t> record, int key_length) {
  const int count = record[0];
  // Bounds the loop below: at key length 20, item 64 ends at 5 + 64 * 29 = 1861, the end of the
  // record.
  if (count > kPageCapacity) return "item count above 64";
  const int32_t first_child = LoadInt32(record, 1);
  if (first_child < 0) return "negative child page";
  const bool leaf = first_child == 0;
  const size_t item_size = PackedItemSize(key_length);
  for (int i = 0; i < count; ++i) {
    const size_t at = 5 + i * item_size;
    const int32_t child = LoadInt32(record, at + 4);
    if (child < 0) return "negative child page";
    // Searches go down until a child page is 0, so a page's links must be all zero or all nonzero.
    if ((child == 0) != leaf) return "leaf and inner links mixed in one page";
    // A greater length would let a key run on into the next item's bytes.
    if (record[at + 8] > key_length) return "key length byte above its room";
  }
  return nullptr;
}

void EncodePage(const IndexPage& page, int key_length, std::span<uint8_t> record) {
  // Only used items and the used part of each key are written below, so this is what leaves the
  // rest zero, including items a split left behind in memory.
  std::memset(record.data(), 0, record.size());
  record[0] = static_cast<uint8_t>(page.item_count);
  StoreInt32(record, 1, page.first_child);
  const size_t item_size = PackedItemSize(key_length);
  for (int i = 0; i < page.item_count; ++i) {
    const PageItem& item = page.items[i];
    size_t at = 5 + i * item_size;
    StoreInt32(record, at, item.record_number);
    StoreInt32(record, at + 4, item.child_page);
    record[at + 8] = item.key_length;
    std::memcpy(record.data() + at + 9, item.key.data(), item.key_length);
  }
}

// Fills the page while checking it, so a failure can leave it partly overwritten. Slots past the
// count keep their former contents, and item_count is what keeps them out of use.
const char* DecodePage(std::span<const uint8_t> record, int key_length, IndexPage* page) {
  int count = record[0];
  if (count > kPageCapacity) return "item count above 64";
  page->item_count = count;
  page->first_child = LoadInt32(record, 1);
  if (page->first_child < 0) return "negative child page";
  const bool leaf = page->first_child == 0;
  const size_t item_size = PackedItemSize(key_length);
  for (int i = 0; i < count; ++i) {
    PageItem& item = page->items[i];
    size_t at = 5 + i * item_size;
    item.record_number = LoadInt32(record, at);
    item.child_page = LoadInt32(record, at + 4);
    if (item.child_page < 0) return "negative child page";
    if ((item.child_page == 0) != leaf) return "leaf and inner links mixed in one page";
    uint8_t len = record[at + 8];
    if (len > key_length) return "key length byte above its room";
    item.key_length = len;
    // The whole room: what lies past the length carries no meaning, and
    // EncodePage writes zero there.
    std::memcpy(item.key.data(), record.data() + at + 9, key_length);
  }
  return nullptr;
}

}  // namespace ferrule
