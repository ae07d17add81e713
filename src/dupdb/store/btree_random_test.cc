// A seeded random test of the B-tree against std::multimap.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "dupdb/store/integrity_check.h"
#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

// Key texts with many repeats: a few very frequent ones, a pool of
// moderately repeated numbers, and short random texts that collide often.
std::string RandomKey(std::mt19937& rng) {
  static const char* const kHot[] = {"SMITH", "", "JONES", "1FTEW1EP5JFA00001", "WILLIAMS"};
  const int kind = static_cast<int>(rng() % 10);
  if (kind == 0) return kHot[rng() % 5];
  if (kind <= 5) return NumberKey(static_cast<int>(rng() % 30000));
  std::string key(rng() % 21, ' ');
  for (char& c : key) c = "AB\xC8z"[rng() % 4];
  return key;
}

// Adds `entries` random entries through a page stack of `stack` pages (far
// smaller than the tree, so that pages are replaced and written back all the
// time) and compares everything with a multimap.
void MatchesAMultimap(int entries, size_t stack) {
  TempDir dir;
  ScriptedHost host(dir.path());
  Store store(host, stack);
  IndexFileHandle index;
  MakeIndex(store, index, "USED.IX1", 20, true);
  std::mt19937 rng(20240611);
  std::vector<int32_t> records(entries);
  for (int i = 0; i < entries; ++i) records[i] = i + 1;
  std::shuffle(records.begin(), records.end(), rng);

  std::multimap<std::string, int32_t> model;
  for (int32_t record : records) {
    std::string key = RandomKey(rng);
    model.emplace(key, record);
    AddKey(store, index, record, key);
    ASSERT_TRUE(StoreOk(store));
  }
  std::vector<std::pair<std::string, int32_t>> expected(model.begin(), model.end());
  std::sort(expected.begin(), expected.end());

  // The whole index in order.
  std::vector<std::pair<std::string, int32_t>> walked;
  index.depth = 0;
  int32_t record = 0;
  std::string key;
  while (NextKey(store, index, record, key)) walked.emplace_back(key, record);
  ASSERT_EQ(walked.size(), expected.size());
  EXPECT_TRUE(walked == expected);

  // Every key: its first entry, then all its entries, then the next key.
  for (auto it = expected.begin(); it != expected.end();) {
    auto end =
        std::find_if(it, expected.end(), [&](const auto& e) { return e.first != it->first; });
    key = it->first;
    ASSERT_TRUE(FindKey(store, index, record, key)) << it->first;
    ASSERT_EQ(record, it->second);
    for (auto e = it + 1; e != end; ++e) {
      ASSERT_TRUE(NextKey(store, index, record, key) && key == e->first && record == e->second)
          << e->first;
    }
    ASSERT_EQ(NextKey(store, index, record, key), end != expected.end());
    if (end != expected.end()) {
      ASSERT_EQ(key, end->first);
    }
    it = end;
  }

  // Missing keys step to the next one.
  for (int i = 0; i < 200; ++i) {
    std::string missing = NumberKey(static_cast<int>(rng() % 30000)) + "#";
    missing.resize(std::min<size_t>(missing.size(), 20));
    if (model.count(missing)) continue;
    auto next = model.lower_bound(missing);
    key = missing;
    record = -1;
    ASSERT_FALSE(FindKey(store, index, record, key));
    if (next != model.end()) {
      ASSERT_EQ(key, next->first);
    }
  }

  // The shape on disk: fill and depth, checked by the integrity check over
  // a data file long enough for every record number.
  CloseIndex(store, index);
  DataFileHandle data;
  MakeDataFile(store, data, "USED.DBT", 91);
  CloseDataFile(store, data);
  std::filesystem::resize_file(dir.File("USED.DBT"), 91u * (entries + 1));
  std::string report;
  EXPECT_EQ(CheckDatabase(host, "USED", &report), CheckResult::kSound) << report;
  EXPECT_NE(report.find("entries " + std::to_string(entries)), std::string::npos) << report;
}

TEST(BTreeRandomTest, HundredThousandEntriesMatchAMultimap) { MatchesAMultimap(100000, 1024); }

TEST(BTreeRandomTest, SmallestPageStackMatchesAMultimap) { MatchesAMultimap(20000, kMinPageStack); }

}  // namespace
}  // namespace ferrule::testing
