#ifndef FERRULE_DUPDB_STORE_PAGE_STACK_H_
#define FERRULE_DUPDB_STORE_PAGE_STACK_H_

// The pages of all open index files held in memory at once, with
// least-recently-used replacement and write-back. A changed page reaches its
// file only when its entry is taken for another page or its index is closed.

#include <cstdint>
#include <span>
#include <vector>

#include "dupdb/store/index_page.h"
#include "dupdb/store/store.h"

namespace ferrule {

struct PageEntry {
  IndexPage page;
  IndexFileHandle* owner = nullptr;  // none: the entry is free
  int32_t number = 0;
  bool changed = false;  // set by whoever changes `page`
};

class PageStack {
 public:
  // Reserves `size` entries (at least kMinPageStack) and the work buffer.
  // Throws std::bad_alloc or std::length_error when that memory cannot be had.
  // Entries are built when first used, so a large stack over a small
  // database stays small in memory.
  explicit PageStack(size_t size);
  PageStack(const PageStack&) = delete;
  PageStack& operator=(const PageStack&) = delete;

  size_t size() const { return capacity_; }

  // Room for one index page: header reads and writes, free-list reads,
  // packing and unpacking pages.
  std::span<uint8_t> work() { return work_; }

  // Page `number` of `index`, from the stack or read from the file; the
  // entry becomes the most recently used. A page number of 0 or below, or a
  // page that is not sound (DecodePage), ends through the fatal report with
  // "Index File damaged"; file steps report their own failures. The
  // reference is valid until the next call of this stack.
  PageEntry& GetPage(Store& store, IndexFileHandle& index, int32_t number);

  // Page `number` of `index` to search or step through, not to change: the
  // stack's copy when it holds one, else the page in place in the file's
  // map (index_map.h), which takes no entry; else as GetPage. Valid until
  // the next call of this stack.
  PageView View(Store& store, IndexFileHandle& index, int32_t number);

  // Takes a record number in the index file for a new page; its entry, with
  // an empty page, belongs to `index`, is unchanged and the most recently
  // used. The caller fills it and marks it changed.
  PageEntry& NewPage(Store& store, IndexFileHandle& index);

  // Writes back this index's changed pages and frees its entries.
  void Release(Store& store, IndexFileHandle& index);
  // Frees this index's entries without writing them (the handle is about to
  // be reused for another file).
  void Discard(IndexFileHandle& index);

  // Entries in use (built), from least to most recently used, for tests.
  std::vector<const PageEntry*> UseOrder() const;

 private:
  // Where each held page sits: open addressing with linear probing, the
  // table a power of two at most half full, grown as entries are built.
  // Every page fetch looks here first; a node-based map cost a cache miss
  // or two per fetch on top of the page itself.
  struct Slot {
    const IndexFileHandle* owner = nullptr;
    int32_t number = 0;
    int entry = -1;  // -1: the slot is empty
  };
  size_t Home(const IndexFileHandle* owner, int32_t number) const;
  int Find(const IndexFileHandle* owner, int32_t number) const;
  void Insert(const IndexFileHandle* owner, int32_t number, int e);
  void Erase(const IndexFileHandle* owner, int32_t number);

  // The entry that holds page `number` of `index`, made the most recently
  // used; nullptr when none does.
  PageEntry* Held(const IndexFileHandle& index, int32_t number);
  // Takes a free entry, or else the least recently used one, writing it
  // back first when changed; the entry is free and the most recently used.
  int TakeEntry(Store& store);
  void WriteBack(Store& store, PageEntry& entry);
  void Free(int e);
  void Unlink(int e);
  void LinkMostRecent(int e);
  void FreeAndRelink(int e);

  size_t capacity_;
  std::vector<PageEntry> entries_;  // reserved for capacity_: never moves
  std::vector<int> free_;           // built entries that hold no page
  // A ring through the built entries; the sentinel (index capacity_) sits
  // between the most and the least recently used. Both links of an entry
  // side by side: a move touches three places, not six.
  struct Link {
    int prev = 0;
    int next = 0;
  };
  std::vector<Link> links_;
  std::vector<Slot> where_;
  int where_shift_ = 0;  // 64 - log2(where_.size())
  size_t held_ = 0;      // slots in use
  std::vector<uint8_t> work_;
};

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_PAGE_STACK_H_
