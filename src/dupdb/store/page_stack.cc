/*
 * Keeps decoded index pages in memory for several index files at once and reuses the least
 * recently used entry when full. A lookup tests the index's own bitmap, then a hash table keyed by
 * owner and page number, and moves a hit to the recent end of a linked ring. A miss takes an
 * entry, decodes the page into it and only then registers it in table and bitmap. Changed pages
 * reach the file when their entry is reused or their index is released, so Release must run before
 * a handle goes away.
 */
#include "dupdb/store/page_stack.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "dupdb/store/data_file.h"
#include "dupdb/store/index_map.h"
#include "dupdb/store/store_error.h"
#include "dupdb/store/store_status.h"

namespace ferrule {

PageStack::PageStack(size_t size)
    : capacity_(std::max<size_t>(size, kMinPageStack)), work_(IndexRecordSize(kMaxKeyLen)) {
  // Entries are numbered with int, and the ring needs one slot more.
  if (capacity_ >= static_cast<size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("page stack too large");
  // With the room reserved up front, entries_ never reallocates, so the PageEntry references and
  // pointers handed out do not move. Their content lasts only until the entry is reused.
  entries_.reserve(capacity_);
  links_.resize(capacity_ + 1);
  const int sentinel = static_cast<int>(capacity_);
  links_[sentinel] = Link{sentinel, sentinel};
  // The table size is a power of two and where_shift_ goes with it: 64 slots need the top 6 bits
  // of the hash.
  where_.resize(64);
  where_shift_ = 64 - 6;
}

namespace {

bool InStack(const IndexFileHandle& index, int32_t number) {
  const auto word = static_cast<size_t>(number) / 64;
  return word < index.in_stack.size() && (index.in_stack[word] >> (number % 64) & 1) != 0;
}

void MarkInStack(IndexFileHandle& index, int32_t number, bool held) {
  const auto word = static_cast<size_t>(number) / 64;
  if (word >= index.in_stack.size()) index.in_stack.resize(word + 1 + word / 2);
  const uint64_t bit = uint64_t{1} << (number % 64);
  index.in_stack[word] = held ? index.in_stack[word] | bit : index.in_stack[word] & ~bit;
}

}  // namespace

// Takes the high bits of the product, where multiplication has mixed in the low bits of the page
// number.
size_t PageStack::Home(const IndexFileHandle* owner, int32_t number) const {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  const uint64_t h = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(owner)) * kMix) ^
                     static_cast<uint32_t>(number);
  return static_cast<size_t>((h * kMix) >> where_shift_);
}

// The search ends at an empty slot, and there always is one, because Insert keeps the table at
// most half full.
int PageStack::Find(const IndexFileHandle* owner, int32_t number) const {
  const size_t mask = where_.size() - 1;
  for (size_t i = Home(owner, number);; i = (i + 1) & mask) {
    const Slot& slot = where_[i];
    if (slot.entry < 0) return -1;
    if (slot.owner == owner && slot.number == number) return slot.entry;
  }
}

// The pair must not be in the table yet, as no check is made. With 64 slots the 33rd page doubles
// the table (33 * 2 > 64); every slot is then placed anew, since its home depends on the size, and
// held_ is counted up again from 0.
void PageStack::Insert(const IndexFileHandle* owner, int32_t number, int e) {
  if ((held_ + 1) * 2 > where_.size()) {
    std::vector<Slot> old(where_.size() * 2);
    old.swap(where_);
    --where_shift_;
    held_ = 0;
    for (const Slot& slot : old)
      if (slot.entry >= 0) Insert(slot.owner, slot.number, slot.entry);
  }
  const size_t mask = where_.size() - 1;
  size_t i = Home(owner, number);
  while (where_[i].entry >= 0) i = (i + 1) & mask;
  where_[i] = Slot{owner, number, e};
  ++held_;
}

void PageStack::Erase(const IndexFileHandle* owner, int32_t number) {
  const size_t mask = where_.size() - 1;
  size_t i = Home(owner, number);
  for (;; i = (i + 1) & mask) {
    if (where_[i].entry < 0) return;
    if (where_[i].owner == owner && where_[i].number == number) break;
  }
  // Moves back every later slot of the run whose home does not lie between
  // the hole and it, so that no search stops short at the hole.
  for (size_t j = (i + 1) & mask; where_[j].entry >= 0; j = (j + 1) & mask) {
    const size_t home = Home(where_[j].owner, where_[j].number);
    // Both distances are taken around the end of the table. With the hole at 5 and a slot at 7,
    // home 4 gives 3 >= 2 and the slot moves; home 6 gives 1 < 2 and it stays, since a search from
    // 6 never crosses the hole.
    if (((j - home) & mask) >= ((j - i) & mask)) {
      where_[i] = where_[j];
      i = j;
    }
  }
  where_[i] = Slot{};
  --held_;
}

void PageStack::Unlink(int e) {
  const Link link = links_[e];
  links_[link.prev].next = link.next;
  links_[link.next].prev = link.prev;
}

// The sentinel closes the ring: its next is the least recently used entry, its prev the most
// recent.
void PageStack::LinkMostRecent(int e) {
  const int sentinel = static_cast<int>(capacity_);
  const int last = links_[sentinel].prev;
  links_[e] = Link{last, sentinel};
  links_[last].next = e;
  links_[sentinel].prev = e;
}

// Writes to the entry's own index, which may not be the one being worked on. It uses the shared
// work buffer, so GetPage must take its entry before it reads a record into that buffer.
void PageStack::WriteBack(Store& store, PageEntry& entry) {
  IndexFileHandle& owner = *entry.owner;
  auto record = work().first(owner.data.record_size);
  EncodePage(entry.page, owner.key_length, record);
  PutRec(store, owner.data, entry.number, record);
  entry.changed = false;
}

// Leaves the entry's place in the ring alone; the callers unlink it.
void PageStack::Free(int e) {
  PageEntry& entry = entries_[e];
  if (entry.owner) {
    Erase(entry.owner, entry.number);
    MarkInStack(*entry.owner, entry.number, false);
  }
  entry.owner = nullptr;
  entry.number = 0;
  entry.changed = false;
}

int PageStack::TakeEntry(Store& store) {
  int e;
  if (!free_.empty()) {
    e = free_.back();
    free_.pop_back();
  } else if (entries_.size() < capacity_) {
    e = static_cast<int>(entries_.size());
    entries_.emplace_back();
  } else {
    e = links_[capacity_].next;
    PageEntry& entry = entries_[e];
    // Must come before Free, which clears the owner and page number that the write needs.
    if (entry.changed) WriteBack(store, entry);
    Free(e);
    Unlink(e);
    // The next to go has been left alone longest, and is seldom still in
    // the processor's cache: its lines are asked for now, so that writing
    // it back later does not wait for them.
    const int next = links_[capacity_].next;
    if (next != static_cast<int>(capacity_)) {
      const char* page = reinterpret_cast<const char*>(&entries_[next].page);
      for (size_t line = 0; line < sizeof(IndexPage); line += 64) __builtin_prefetch(page + line);
    }
  }
  LinkMostRecent(e);
  return e;
}

// The bitmap answers for most absent pages without a search of the table.
PageEntry* PageStack::Held(const IndexFileHandle& index, int32_t number) {
  if (number <= 0 || !InStack(index, number)) return nullptr;
  const int found = Find(&index, number);
  if (found < 0) return nullptr;
  // The caller searches the page next: its first lines are on their way
  // while the use order is brought up to date.
  const char* page = reinterpret_cast<const char*>(&entries_[found].page);
  for (int line = 0; line < 4; ++line) __builtin_prefetch(page + 64 * line);
  if (links_[capacity_].prev != found) {
    Unlink(found);
    LinkMostRecent(found);
  }
  return &entries_[found];
}

// The held copy comes first, because it may have changes that the file lacks. A mapped page is
// viewed in place and takes no entry.
PageView PageStack::View(Store& store, IndexFileHandle& index, int32_t number) {
  if (PageEntry* held = Held(index, number)) return PageView(held->page);
  if (number > 0)
    if (const uint8_t* mapped = MappedPage(store, index, number))
      return PageView(mapped, index.key_length);
  return PageView(GetPage(store, index, number).page);
}

PageEntry& PageStack::GetPage(Store& store, IndexFileHandle& index, int32_t number) {
  if (PageEntry* held = Held(index, number)) return *held;
  if (number <= 0) {
    store.status = Status(kStatusIndexDamaged);
    ReportFatal(store, index.data.name, number);
  }
  const uint8_t* mapped = MappedPage(store, index, number);
  const int e = TakeEntry(store);
  PageEntry& entry = entries_[e];
  std::span<const uint8_t> record;
  if (mapped != nullptr) {
    record = std::span<const uint8_t>(mapped, index.data.record_size);
  } else {
    auto read = work().first(index.data.record_size);
    GetRec(store, index.data, number, read);
    record = read;
  }
  // A null result means the page decoded. On failure the entry goes back to the free list before
  // the report, so a half-decoded page is never registered.
  if (DecodePage(record, index.key_length, &entry.page) != nullptr) {
    FreeAndRelink(e);
    store.status = Status(kStatusIndexDamaged);
    ReportFatal(store, index.data.name, number);
  }
  entry.owner = &index;
  entry.number = number;
  Insert(&index, number, e);
  MarkInStack(index, number, true);
  return entry;
}

// Gives an empty page without children. It is not marked changed here, and unmarked pages are
// dropped unwritten, so a caller that fills it must mark it.
PageEntry& PageStack::NewPage(Store& store, IndexFileHandle& index) {
  const int e = TakeEntry(store);
  int32_t number = 0;
  TakeRecordNumber(store, index.data, number, kStatusIndexDamaged);
  PageEntry& entry = entries_[e];
  entry.page.item_count = 0;
  entry.page.first_child = 0;
  entry.owner = &index;
  entry.number = number;
  Insert(&index, number, e);
  MarkInStack(index, number, true);
  return entry;
}

// An entry is either in the ring or in free_, never in both; TakeEntry uses free_ first.
void PageStack::FreeAndRelink(int e) {
  Free(e);
  Unlink(e);
  free_.push_back(e);
}

void PageStack::Release(Store& store, IndexFileHandle& index) {
  // In page order, so that the file is written front to back.
  std::vector<int> mine;
  for (size_t e = 0; e < entries_.size(); ++e)
    if (entries_[e].owner == &index) mine.push_back(static_cast<int>(e));
  std::sort(mine.begin(), mine.end(),
            [&](int a, int b) { return entries_[a].number < entries_[b].number; });
  for (int e : mine) {
    if (entries_[e].changed) WriteBack(store, entries_[e]);
    FreeAndRelink(e);
  }
}

// Drops the index's pages without writing them, so changes not yet written back are lost.
void PageStack::Discard(IndexFileHandle& index) {
  for (size_t e = 0; e < entries_.size(); ++e)
    if (entries_[e].owner == &index) FreeAndRelink(static_cast<int>(e));
}

// Lists the least recently used page first; freed entries are not in the ring and do not appear.
std::vector<const PageEntry*> PageStack::UseOrder() const {
  std::vector<const PageEntry*> order;
  const int sentinel = static_cast<int>(capacity_);
  for (int e = links_[sentinel].next; e != sentinel; e = links_[e].next)
    order.push_back(&entries_[e]);
  return order;
}

}  // namespace ferrule
