// FindKey and NextKey: searching an index and stepping through its entries.

#include <algorithm>

#include "dupdb/store/index_cursor.h"
#include "dupdb/store/index_map.h"
#include "dupdb/store/page_stack.h"
#include "dupdb/store/store_error.h"
#include "dupdb/store/store_status.h"

namespace ferrule {

void CutKey(const IndexFileHandle& index, std::string& key) {
  if (key.size() > index.key_length) key.resize(index.key_length);
}

void PushLevel(Store& store, IndexFileHandle& index, int32_t page) {
  for (int level = 0; level < index.depth; ++level) {
    if (index.cursor[level].page == page) {
      store.status = Status(kStatusIndexDamaged);
      ReportFatal(store, index.data.name, page);
    }
  }
  ++index.depth;
  if (index.cursor.size() < static_cast<size_t>(index.depth)) index.cursor.resize(index.depth);
  index.cursor[index.depth - 1] = CursorLevel{page, 0};
}

bool FindKey(Store& store, IndexFileHandle& index, int32_t& record_number, std::string& key) {
  const RoutineScope routine(store, "FindKey");
  CutKey(index, key);
  SetStoreOk(store, false);
  index.depth = 0;
  bool found = false;
  PageView last;  // the page searched last
  for (int32_t page = index.root; page != 0 && !found;) {
    PushLevel(store, index, page);
    const PageView p = store.pages->View(store, index, page);
    last = p;
    // Record number 0 lies below every stored one: in an index with
    // duplicates this finds the place before a key's first entry.
    const PageSearch s = SearchPage(p, key, 0, index.allow_duplicates);
    int position = s.r;
    if (s.equal) {
      position = s.r + 1;
      record_number = p.RecordNumber(position);
      SetStoreOk(store, true);
      found = true;
    }
    index.cursor[index.depth - 1].position = position;
    page = p.ChildAfter(s.r);
  }
  CheckMapWhole(store, index);
  if (!found && index.allow_duplicates && index.depth > 0) {
    // The search ended inside a leaf, before an item of its own: that item
    // is the entry NextKey would step to below, from the same page and with
    // the same cursor, so it is taken here without the second fetch.
    CursorLevel& level = index.cursor[index.depth - 1];
    if (level.position >= 1 && level.position < last.ItemCount()) {
      ++level.position;
      const std::string_view item_key = last.Key(level.position);
      SetStoreOk(store, item_key == key);
      key.assign(item_key);
      record_number = last.RecordNumber(level.position);
      return StoreOk(store);
    }
  }
  if (!found) {
    // Stand just before the first entry not less than the search pair.
    while (index.depth > 1 && index.cursor[index.depth - 1].position == 0) --index.depth;
    if (index.depth == 1 && index.cursor[0].position == 0) index.depth = 0;
    if (index.allow_duplicates) {
      const std::string wanted = key;
      SetStoreOk(store, NextKey(store, index, record_number, key) && key == wanted);
    }
  }
  return StoreOk(store);
}

bool NextKey(Store& store, IndexFileHandle& index, int32_t& record_number, std::string& key) {
  const RoutineScope routine(store, "NextKey");
  PageView page;
  int32_t child = index.root;
  if (index.depth > 0) {
    CursorLevel& level = index.cursor[index.depth - 1];
    page = store.pages->View(store, index, level.page);
    level.position = std::clamp(level.position, 0, page.ItemCount());
    child = page.ChildAfter(level.position);
  }
  while (child != 0) {
    PushLevel(store, index, child);
    page = store.pages->View(store, index, child);
    child = page.ChildAfter(0);
  }
  if (index.depth > 0) {
    while (index.depth > 1 && index.cursor[index.depth - 1].position >= page.ItemCount()) {
      --index.depth;
      page = store.pages->View(store, index, index.cursor[index.depth - 1].page);
    }
    CheckMapWhole(store, index);
    CursorLevel& level = index.cursor[index.depth - 1];
    if (level.position < page.ItemCount()) {
      ++level.position;
      key.assign(page.Key(level.position));
      record_number = page.RecordNumber(level.position);
    } else {
      index.depth = 0;
    }
  }
  SetStoreOk(store, index.depth > 0);
  return StoreOk(store);
}

}  // namespace ferrule
