// AddKey: B-tree insertion with page splits.

#include <algorithm>
#include <array>

#include "dupdb/store/index_cursor.h"
#include "dupdb/store/page_stack.h"
#include "dupdb/store/store_error.h"

namespace ferrule {

namespace {

constexpr int kHalf = kPageCapacity / 2;

// Inserts `item` at position p (1..item_count + 1) of the page in `entry`.
// Returns true when the page was split: `item` is then the item that moves
// up, its ChildPage the new page.
bool InsertItem(Store& store, IndexFileHandle& index, PageEntry& entry, int p, PageItem& item) {
  IndexPage& page = entry.page;
  entry.changed = true;
  if (page.item_count < kPageCapacity) {
    std::copy_backward(page.items.begin() + (p - 1), page.items.begin() + page.item_count,
                       page.items.begin() + page.item_count + 1);
    page.items[p - 1] = item;
    ++page.item_count;
    return false;
  }
  std::array<PageItem, kPageCapacity + 1> all;
  std::copy_n(page.items.begin(), p - 1, all.begin());
  all[p - 1] = item;
  std::copy(page.items.begin() + (p - 1), page.items.end(), all.begin() + p);

  PageEntry& fresh = store.pages->NewPage(store, index);
  fresh.changed = true;
  std::copy_n(all.begin(), kHalf, page.items.begin());
  page.item_count = kHalf;
  item = all[kHalf];
  std::copy_n(all.begin() + kHalf + 1, kHalf, fresh.page.items.begin());
  fresh.page.item_count = kHalf;
  fresh.page.first_child = item.child_page;
  item.child_page = fresh.number;
  return true;
}

}  // namespace

void AddKey(Store& store, IndexFileHandle& index, int32_t record_number, std::string& key) {
  const RoutineScope routine(store, "AddKey");
  CutKey(index, key);
  SetStoreOk(store, true);
  // The cursor levels keep the path from the root; the cursor is reset at
  // the end anyway.
  index.depth = 0;
  for (int32_t page = index.root; page != 0;) {
    PushLevel(store, index, page);
    // Read in place: only the pages the new item changes are taken into
    // the page stack, below.
    const PageView p = store.pages->View(store, index, page);
    const PageSearch s = SearchPage(p, key, record_number, index.allow_duplicates);
    if (s.equal) {
      SetStoreOk(store, false);
      index.depth = 0;
      return;
    }
    index.cursor[index.depth - 1].position = s.r;
    page = p.ChildAfter(s.r);
  }

  PageItem item;
  item.record_number = record_number;
  item.SetKey(key);
  bool moves_up = true;
  for (int level = index.depth; level > 0 && moves_up; --level) {
    const CursorLevel at = index.cursor[level - 1];
    PageEntry& entry = store.pages->GetPage(store, index, at.page);
    moves_up = InsertItem(store, index, entry, at.position + 1, item);
  }
  if (moves_up) {
    PageEntry& root = store.pages->NewPage(store, index);
    root.page.item_count = 1;
    root.page.first_child = index.root;
    root.page.items[0] = item;
    root.changed = true;
    index.root = root.number;
  }
  index.depth = 0;
}

}  // namespace ferrule
