// FindKey, NextKey and AddKey on small trees, and the order of key texts.

#include <gtest/gtest.h>

#include <cstring>

#include "dupdb/store/index_page.h"
#include "dupdb/store/store.h"
#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

// Each test starts with its own index of key length 20 that allows duplicates. Find and Next work
// on the one cursor kept in `index`, so a Next goes on from where the last Find or Next left it,
// and an AddKey between them sends it back to the start.
struct IndexSearchTest : ::testing::Test {
  void SetUp() override { MakeIndex(f.store, index, "USED.IX1", 20, true); }

  // FindKey as "key/record ok|not", with the caller's variables as left.
  // The result and StoreOk must agree.
  std::string Find(std::string key, int32_t record = -7) {
    // `key` is the helper's own copy, so the text returned shows what FindKey left in it. No test
    // stores record -7: seeing it in a result means the record variable was not written.
    const bool found = FindKey(f.store, index, record, key);
    EXPECT_EQ(found, StoreOk(f.store));
    return key + "/" + std::to_string(record) + (found ? " ok" : " not");
  }
  std::string Next() {
    std::string key = "-";
    int32_t record = -7;
    const bool found = NextKey(f.store, index, record, key);
    EXPECT_EQ(found, StoreOk(f.store));
    return key + "/" + std::to_string(record) + (found ? " ok" : " not");
  }

  // Members are destroyed in reverse order, so the index handle goes before the store it was used
  // with.
  StoreFixture f;
  IndexFileHandle index;
};

TEST_F(IndexSearchTest, EntriesOfOneKeyAreWalkedInRecordOrder) {
  AddKeys(f.store, index, {"SMITH", "ADAMS", "SMITH", "TAYLOR", "SMITH"});  // 1..5
  // FindKey looks for the pair (SMITH, 0), which sorts after ADAMS/2 and before SMITH/1. It stops
  // at position 1 of 5 and takes item 2 from the same leaf.
  EXPECT_EQ(Find("SMITH"), "SMITH/1 ok");
  EXPECT_EQ(Next(), "SMITH/3 ok");
  EXPECT_EQ(Next(), "SMITH/5 ok");
  EXPECT_EQ(Next(), "TAYLOR/4 ok");
  // Past the last item NextKey sets the depth to 0 and writes neither variable; at depth 0 the
  // next call goes down from the root to the first entry.
  EXPECT_EQ(Next(), "-/-7 not");
  EXPECT_EQ(Next(), "ADAMS/2 ok") << "after the end the walk starts again";
}

TEST_F(IndexSearchTest, RecordNumbersCompareAsFull32BitNumbers) {
  std::string key = "SMITH";
  // 65541 is 65536 + 5 and 131072 is 2 * 65536: compared by their low 16 bits, the first would
  // equal 5 and the second would sort before it.
  for (int32_t r : {70000, 5, 65541, 131072}) AddKey(f.store, index, r, key);
  EXPECT_EQ(AllEntries(f.store, index),
            (std::vector<std::string>{"SMITH/5", "SMITH/65541", "SMITH/70000", "SMITH/131072"}));
}

TEST_F(IndexSearchTest, MissingKeyLeavesTheNextEntryInTheCallersVariables) {
  AddKeys(f.store, index, {"ADAMS", "SMITH"});
  EXPECT_EQ(Find("JONES"), "SMITH/2 not");
  EXPECT_EQ(Find("ZZZ"), "ZZZ/-7 not") << "no entry follows: both unchanged";
  // The search ends before item 1, so FindKey resets the cursor and lets NextKey fetch the first
  // entry, whose longer text fails the comparison with the wanted key.
  EXPECT_EQ(Find("ADAM"), "ADAMS/1 not") << "a prefix is not the key";
}

TEST_F(IndexSearchTest, KeyTextsAreCutToTheKeyLength) {
  std::string key(30, 'K');
  AddKey(f.store, index, 1, key);
  EXPECT_EQ(key.size(), 20u);
  // Cut to 20, these 25 characters give the stored text, so the key is found although the caller
  // passed a longer one.
  key = std::string(25, 'K');
  int32_t record = 0;
  FindKey(f.store, index, record, key);
  EXPECT_TRUE(StoreOk(f.store));
  EXPECT_EQ(key, std::string(20, 'K'));
  EXPECT_EQ(record, 1);
}

TEST_F(IndexSearchTest, EmptyIndexHasNoEntries) {
  EXPECT_EQ(Next(), "-/-7 not");
  EXPECT_EQ(Find("SMITH"), "SMITH/-7 not");
  EXPECT_EQ(Next(), "-/-7 not");
}

TEST_F(IndexSearchTest, KeysOrderByCharacterCodeShorterFirst) {
  // As an unsigned byte \xC8 is 200 and sorts after Z; as a signed char it would be -56 and come
  // before the letters.
  AddKeys(f.store, index, {"B", "AC", "", "ABC", "AB", "\xC8", "Z", ""});
  EXPECT_EQ(AllEntries(f.store, index), (std::vector<std::string>{"/3", "/8", "AB/5", "ABC/4",
                                                                  "AC/2", "B/1", "Z/7", "\xC8/6"}));
  EXPECT_EQ(Find(""), "/3 ok");
}

TEST_F(IndexSearchTest, EqualPairIsRefusedAndChangesNothing) {
  std::string key = "SMITH";
  AddKey(f.store, index, 4, key);
  AddKey(f.store, index, 4, key);
  EXPECT_FALSE(StoreOk(f.store));
  // The same text under another record number is a new pair here. AddKey sets StoreOk to true at
  // its start, which clears the refusal before.
  AddKey(f.store, index, 5, key);
  EXPECT_TRUE(StoreOk(f.store));
  EXPECT_EQ(AllEntries(f.store, index), (std::vector<std::string>{"SMITH/4", "SMITH/5"}));
}

TEST_F(IndexSearchTest, IndexWithoutDuplicatesHoldsOneEntryPerKey) {
  IndexFileHandle unique;
  MakeIndex(f.store, unique, "UNIQUE.IX1", 20, false);
  std::vector<std::string> keys;
  for (int i = 1; i <= 200; ++i) keys.push_back(NumberKey(i));
  AddKeys(f.store, unique, keys);
  std::string key = NumberKey(7);
  // Record 999 is new, but without duplicates the key text alone decides, so the pair counts as
  // equal.
  AddKey(f.store, unique, 999, key);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_EQ(unique.depth, 0);
  // Found in an inner page (key 33 moved up at the first split) and in a leaf.
  for (int n : {33, 150}) {
    int32_t record = 0;
    key = NumberKey(n);
    FindKey(f.store, unique, record, key);
    EXPECT_TRUE(StoreOk(f.store)) << n;
    EXPECT_EQ(record, n);
    // From key 33 in the inner page the step goes down to the first item of the child on its
    // right; from key 150 it moves one place within the leaf.
    NextKey(f.store, unique, record, key);
    EXPECT_EQ(key, NumberKey(n + 1));
  }
  int32_t record = -7;
  key = NumberKey(1000);
  FindKey(f.store, unique, record, key);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_EQ(record, -7) << "without duplicates nothing is stepped to";
  EXPECT_EQ(AllEntries(f.store, unique).size(), 200u);
}

TEST_F(IndexSearchTest, CursorsOfTwoIndexesDoNotDisturbEachOther) {
  IndexFileHandle other;
  MakeIndex(f.store, other, "USED.IX2", 20, true);
  AddKeys(f.store, index, {"A", "B", "C"});
  AddKeys(f.store, other, {"X", "Y", "Z"});
  EXPECT_EQ(Find("A"), "A/1 ok");
  std::string key = "X";
  int32_t record = 0;
  FindKey(f.store, other, record, key);
  // The cursor belongs to the handle, not to the store, so the search in `other` leaves this walk
  // standing at A.
  EXPECT_EQ(Next(), "B/2 ok");
  NextKey(f.store, other, record, key);
  EXPECT_EQ(key, "Y");
}

TEST_F(IndexSearchTest, ThreeLevelTreeIsSearchedAndWalked) {
  const int n = 6000;  // ascending keys leave half-full pages: three levels
  std::vector<std::string> keys;
  for (int i = 1; i <= n; ++i) keys.push_back(NumberKey(i));
  AddKeys(f.store, index, keys);
  // A split leaves 32 items and moves the 33rd up, so key 33 lies in the middle level and key 1089
  // (33 * 33) in the root; the others lie in leaves.
  for (int i : {1, 33, 1089, 2500, n}) {
    int32_t record = 0;
    std::string key = NumberKey(i);
    FindKey(f.store, index, record, key);
    EXPECT_TRUE(StoreOk(f.store)) << i;
    EXPECT_EQ(record, i);
  }
  int32_t first = 0;
  FindKey(f.store, index, first, keys[0]);
  // PushLevel only grows the cursor vector, and a new search resets just the depth, so the size is
  // the deepest level reached so far.
  EXPECT_EQ(index.cursor.size(), 3u);
  std::vector<std::string> all = AllEntries(f.store, index);
  ASSERT_EQ(all.size(), size_t{n});
  for (int i = 1; i <= n; ++i) ASSERT_EQ(all[i - 1], NumberKey(i) + "/" + std::to_string(i));
}

}  // namespace
}  // namespace ferrule::testing

namespace ferrule::testing {
namespace {

// memcmp promises only the sign of its result, so both sides are reduced to -1, 0 or 1 before they
// are compared.
int Sign(int c) { return (c > 0) - (c < 0); }

// Key texts differing at every place of a 20-character key, in bytes below
// and above 128, and equal ones: the order is memcmp's.
TEST(CompareKeyBytesTest, OrdersAsUnsignedBytesAtEveryPlace) {
  const std::string base = "ABCDEFGHIJKLMNOPQRST";
  // At the full length, places 0 to 15 are compared in blocks of eight bytes and places 16 to 19
  // one by one.
  for (size_t at = 0; at < base.size(); ++at) {
    for (unsigned char other : {'\x00', '\x41', '\x7F', '\x80', '\xB0', '\xFF'}) {
      std::string changed = base;
      changed[at] = static_cast<char>(other);
      // Length `at` stops just before the changed byte, so the texts are equal. With `at` 9,
      // length 10 reaches that byte in the single-byte loop, length 20 in the second block.
      for (size_t n : {at, at + 1, base.size()}) {
        SCOPED_TRACE("place " + std::to_string(at) + ", byte " + std::to_string(other) +
                     ", length " + std::to_string(n));
        const int want = Sign(std::memcmp(base.data(), changed.data(), n));
        EXPECT_EQ(want, Sign(CompareKeyBytes(base.data(), changed.data(), n)));
        EXPECT_EQ(-want, Sign(CompareKeyBytes(changed.data(), base.data(), n)));
      }
    }
  }
}

}  // namespace
}  // namespace ferrule::testing
