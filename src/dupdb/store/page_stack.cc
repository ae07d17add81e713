#include "dupdb/store/page_stack.h"

#include <algorithm>

#include "dupdb/store/data_file.h"
#include "dupdb/store/store_error.h"
#include "dupdb/store/store_status.h"

namespace ferrule {

PageStack::PageStack(size_t size)
    : entries_(std::max<size_t>(size, kMinPageStack)), work_(IndexRecordSize(kMaxKeyLen)) {
  const int n = static_cast<int>(entries_.size());
  prev_.resize(n + 1);
  next_.resize(n + 1);
  // Entry 1 first, the last entry last.
  for (int e = 0; e <= n; ++e) {
    next_[e] = e == n ? 0 : e + 1;
    prev_[e] = e == 0 ? n : e - 1;
  }
  where_.reserve(entries_.size());
}

void PageStack::Unlink(int e) {
  next_[prev_[e]] = next_[e];
  prev_[next_[e]] = prev_[e];
}

void PageStack::LinkMostRecent(int e) {
  const int sentinel = static_cast<int>(entries_.size());
  prev_[e] = prev_[sentinel];
  next_[e] = sentinel;
  next_[prev_[sentinel]] = e;
  prev_[sentinel] = e;
}

void PageStack::LinkLeastRecent(int e) {
  const int sentinel = static_cast<int>(entries_.size());
  next_[e] = next_[sentinel];
  prev_[e] = sentinel;
  prev_[next_[sentinel]] = e;
  next_[sentinel] = e;
}

void PageStack::WriteBack(Store& store, PageEntry& entry) {
  IndexFileHandle& owner = *entry.owner;
  auto record = work().first(owner.data.record_size);
  EncodePage(entry.page, owner.key_length, record);
  PutRec(store, owner.data, entry.number, record);
  entry.changed = false;
}

void PageStack::Free(int e) {
  PageEntry& entry = entries_[e];
  if (entry.owner) where_.erase(Key{entry.owner, entry.number});
  entry.owner = nullptr;
  entry.number = 0;
  entry.changed = false;
}

int PageStack::TakeLeastRecent(Store& store) {
  const int e = next_[entries_.size()];
  PageEntry& entry = entries_[e];
  if (entry.owner && entry.changed) WriteBack(store, entry);
  Free(e);
  return e;
}

PageEntry& PageStack::GetPage(Store& store, IndexFileHandle& index, int32_t number) {
  auto found = where_.find(Key{&index, number});
  if (found != where_.end()) {
    Unlink(found->second);
    LinkMostRecent(found->second);
    return entries_[found->second];
  }
  if (number <= 0) {
    store.status = kStatusIndexDamaged;
    ReportFatal(store, index.data.name, number);
  }
  const int e = TakeLeastRecent(store);
  Unlink(e);
  LinkMostRecent(e);
  PageEntry& entry = entries_[e];
  auto record = work().first(index.data.record_size);
  GetRec(store, index.data, number, record);
  if (DecodePage(record, index.key_length, &entry.page) != nullptr) {
    store.status = kStatusIndexDamaged;
    ReportFatal(store, index.data.name, number);
  }
  entry.owner = &index;
  entry.number = number;
  where_.emplace(Key{&index, number}, e);
  return entry;
}

PageEntry& PageStack::NewPage(Store& store, IndexFileHandle& index) {
  const int e = TakeLeastRecent(store);
  Unlink(e);
  LinkMostRecent(e);
  int32_t number = 0;
  TakeRecordNumber(store, index.data, number, kStatusIndexDamaged);
  PageEntry& entry = entries_[e];
  entry.page.item_count = 0;
  entry.page.first_child = 0;
  entry.owner = &index;
  entry.number = number;
  where_.emplace(Key{&index, number}, e);
  return entry;
}

void PageStack::Release(Store& store, IndexFileHandle& index) {
  for (size_t e = 0; e < entries_.size(); ++e) {
    PageEntry& entry = entries_[e];
    if (entry.owner != &index) continue;
    if (entry.changed) WriteBack(store, entry);
    Free(static_cast<int>(e));
    Unlink(static_cast<int>(e));
    LinkLeastRecent(static_cast<int>(e));
  }
}

void PageStack::Discard(IndexFileHandle& index) {
  for (size_t e = 0; e < entries_.size(); ++e) {
    if (entries_[e].owner != &index) continue;
    Free(static_cast<int>(e));
    Unlink(static_cast<int>(e));
    LinkLeastRecent(static_cast<int>(e));
  }
}

std::vector<const PageEntry*> PageStack::UseOrder() const {
  std::vector<const PageEntry*> order;
  const int sentinel = static_cast<int>(entries_.size());
  for (int e = next_[sentinel]; e != sentinel; e = next_[e]) order.push_back(&entries_[e]);
  return order;
}

}  // namespace ferrule
