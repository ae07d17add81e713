// Index pages read in place from the file's map: what the page stack
// changed is what is read back, the files are those of pages read one by
// one, and a file cut behind the program's back is damage, not a crash.

#include "dupdb/store/index_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "dupdb/store/page_stack.h"
#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

constexpr size_t kPage = 1861;

// Keys in an order that splits pages all over the tree, `count` of them
// from `first`, each stored under record number = its number.
std::vector<int> Shuffled(int first, int count, unsigned seed) {
  std::vector<int> numbers(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) numbers[static_cast<size_t>(i)] = first + i;
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(seed));
  return numbers;
}

void Add(Store& store, IndexFileHandle& index, const std::vector<int>& numbers) {
  for (int n : numbers) {
    std::string key = NumberKey(n % 700);  // duplicates too
    AddKey(store, index, n, key);
  }
}

std::vector<std::string> Expected(int count) {
  std::vector<std::pair<std::string, int>> entries;
  for (int n = 1; n <= count; ++n) entries.emplace_back(NumberKey(n % 700), n);
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> out;
  for (const auto& [key, n] : entries) out.push_back(key + "/" + std::to_string(n));
  return out;
}

// A page stack of the least size, far below the tree's pages: changed pages
// are written back and read again in place all through, and the map is
// made again as the file grows. Every entry is found before the close and
// after it, and the file is byte for byte that of pages read one by one.
TEST(IndexMapTest, ChangedPagesReadBackInPlaceAsTheyWereWritten) {
  std::string files[2];
  for (const bool mapped : {false, true}) {
    StoreFixture f(kMinPageStack, mapped);
    IndexFileHandle index;
    MakeIndex(f.store, index, "USED.IX1", 20, true);
    Add(f.store, index, Shuffled(1, 3000, 7));
    CloseIndex(f.store, index);
    OpenIndex(f.store, index, "USED.IX1", 20, true);
    Add(f.store, index, Shuffled(3001, 3000, 8));
    EXPECT_EQ(mapped, index.map != nullptr);
    if (mapped) {
      // Grown past the map of the opening, and mapped again.
      EXPECT_GT(index.map->size(), 3000 / 32 * kPage);
      EXPECT_NE(nullptr, index.old_map);
    }
    EXPECT_EQ(Expected(6000), AllEntries(f.store, index));
    for (int n : {1, 250, 699}) {
      int32_t record = 0;
      std::string key = NumberKey(n);
      EXPECT_TRUE(FindKey(f.store, index, record, key)) << n;
      EXPECT_EQ(n, record) << n;  // the lowest record under NumberKey(n % 700)
    }
    CloseIndex(f.store, index);
    files[mapped] = f.Bytes("USED.IX1");
    OpenIndex(f.store, index, "USED.IX1", 20, true);
    EXPECT_EQ(Expected(6000), AllEntries(f.store, index));
    CloseIndex(f.store, index);
  }
  EXPECT_EQ(files[0], files[1]);
}

// The index of five pages, mapped at its first search, then cut behind the
// program's back: the pages past the cut read as zeros, and the next search
// that reaches them ends through the fatal report as damage, never with
// SIGBUS; a page beyond the file that was never mapped is the read's 100.
TEST(IndexMapTest, FileCutWhileMappedIsDamage) {
  StoreFixture f(kMinPageStack, true);
  IndexFileHandle index;
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  for (int i = 1; i <= 200; ++i) {
    std::string key = NumberKey(i);
    AddKey(f.store, index, i, key);
  }
  CloseIndex(f.store, index);
  OpenIndex(f.store, index, "USED.IX1", 20, true);
  int32_t record = 0;
  std::string key = NumberKey(1);
  ASSERT_TRUE(FindKey(f.store, index, record, key));
  ASSERT_NE(nullptr, index.map);
  std::filesystem::resize_file(f.dir.File("USED.IX1"), 2 * kPage);
  key = NumberKey(200);
  const Fault fault = FatalEnd([&] { FindKey(f.store, index, record, key); });
  EXPECT_EQ(1006, f.store.status.code());
  EXPECT_EQ("USED.IX1", fault.file);
  LeaveIndex(f.store, index);
}

}  // namespace
}  // namespace ferrule::testing
