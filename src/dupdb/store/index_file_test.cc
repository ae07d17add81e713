// Index file layouts: header, pages, splits, and reopening.

#include <gtest/gtest.h>

#include "dupdb/store/store.h"
#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

// Page size for 20-byte keys: 5 + 64 * 29 = 1861. The 5 are a count byte and the first child; each
// item has a 4-byte record number, a 4-byte child page, a length byte and 20 key bytes.
constexpr int kPage = 1861;

struct IndexFileTest : ::testing::Test {
  StoreFixture f;
  IndexFileHandle index;
  // Page 0 is the header record, so tree pages start at n = 1.
  std::string Page(const std::string& bytes, int n) { return bytes.substr(n * kPage, kPage); }
};

TEST_F(IndexFileTest, NewIndexHoldsOneHeaderRecord) {
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  ASSERT_TRUE(StoreOk(f.store));
  EXPECT_EQ(IndexRecordSize(20), kPage);
  std::string bytes = f.Bytes("USED.IX1");
  ASSERT_EQ(bytes.size(), size_t{kPage});
  EXPECT_EQ(Le32(bytes, 0), -1);
  EXPECT_EQ(Le32(bytes, 4), 0);
  EXPECT_EQ(Le32(bytes, 8), 0);
  EXPECT_EQ(Le16(bytes, 12), kPage);
  EXPECT_EQ(bytes.substr(14), std::string(kPage - 14, '\0'));
}

TEST_F(IndexFileTest, FirstKeyMakesPageOneTheRoot) {
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  std::string key = "SMITH";
  // Four different bytes make the stored order visible: 04 03 02 01.
  AddKey(f.store, index, 0x01020304, key);
  EXPECT_TRUE(StoreOk(f.store));
  EXPECT_EQ(f.Bytes("USED.IX1").size(), size_t{kPage}) << "the page waits in the page stack";
  CloseIndex(f.store, index);

  std::string bytes = f.Bytes("USED.IX1");
  ASSERT_EQ(bytes.size(), 2u * kPage);
  EXPECT_EQ(Le32(bytes, 8), 1);
  std::string page = Page(bytes, 1);
  // 4 + 4 + 1 + 5 + 15 = 29 bytes: the key is padded with zeros to its full 20.
  std::string item =
      std::string("\x04\x03\x02\x01", 4) + Int32Bytes(0) + "\x05SMITH" + std::string(15, '\0');
  EXPECT_EQ(page, std::string("\x01", 1) + Int32Bytes(0) + item + std::string(63 * 29, '\0'));
}

TEST_F(IndexFileTest, SixtyFifthKeySplitsThePage) {
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  std::vector<std::string> keys;
  // Page 1 holds 64 items, so key 65 forces the split: 1 to 32 stay, 33 moves up and 34 to 65 go
  // to the new page 2. The new root is page 3, which with the header makes four records.
  for (int i = 1; i <= 65; ++i) keys.push_back(NumberKey(i));
  AddKeys(f.store, index, keys);
  CloseIndex(f.store, index);

  std::string bytes = f.Bytes("USED.IX1");
  ASSERT_EQ(bytes.size(), 4u * kPage);
  EXPECT_EQ(Le32(bytes, 8), 3);
  std::string left = Page(bytes, 1), right = Page(bytes, 2), root = Page(bytes, 3);
  EXPECT_EQ(left[0], 32);
  EXPECT_EQ(right[0], 32);
  EXPECT_EQ(Le32(left, 1), 0);
  EXPECT_EQ(Le32(right, 1), 0);
  // Skips the 5-byte page head, 31 items and the 9 bytes before the key text: offset 913, the text
  // of item 32.
  EXPECT_EQ(left.substr(5 + 31 * 29 + 9, 20), NumberKey(32));
  EXPECT_EQ(right.substr(5 + 9, 20), NumberKey(34));
  EXPECT_EQ(right.substr(5 + 31 * 29 + 9, 20), NumberKey(65));
  EXPECT_EQ(left.substr(5 + 32 * 29), std::string(32 * 29, '\0')) << "slots past the count";
  EXPECT_EQ(root[0], 1);
  EXPECT_EQ(Le32(root, 1), 1);   // FirstChild
  EXPECT_EQ(Le32(root, 5), 33);  // RecordNumber of the item that moved up
  EXPECT_EQ(Le32(root, 9), 2);   // its ChildPage
  // \x14 is the length byte, 20, so 21 bytes are compared.
  EXPECT_EQ(root.substr(13, 21), "\x14" + NumberKey(33));
}

TEST_F(IndexFileTest, ReopenedIndexFindsTheSameKeys) {
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  std::vector<std::string> keys;
  // Added in descending order so that record numbers differ from key numbers: key 500 gets record
  // 1 and key 1 gets record 500, hence 501 - i below.
  for (int i = 500; i >= 1; --i) keys.push_back(NumberKey(i));
  AddKeys(f.store, index, keys);
  const int32_t root = index.root;
  CloseIndex(f.store, index);
  EXPECT_EQ(Le32(f.Bytes("USED.IX1"), 8), root);

  // A second store starts with its own page stack, so the lookups depend on the bytes copied from
  // the closed file.
  StoreFixture g;
  WriteFile(g.dir.File("USED.IX1"), f.Bytes("USED.IX1"));
  OpenIndex(g.store, index, "USED.IX1", 20, true);
  ASSERT_TRUE(StoreOk(g.store));
  EXPECT_EQ(index.root, root);
  EXPECT_EQ(index.depth, 0);
  for (int i = 1; i <= 500; ++i) {
    std::string key = NumberKey(i);
    int32_t record = 0;
    FindKey(g.store, index, record, key);
    ASSERT_TRUE(StoreOk(g.store)) << i;
    EXPECT_EQ(record, 501 - i);
  }
}

TEST_F(IndexFileTest, ShortKeyLengthPacksItems) {
  MakeIndex(f.store, index, "SHORT.IX1", 5, true);
  std::string key = "ABCDEFG";
  AddKey(f.store, index, 7, key);
  // The cut is made in the caller's own string, not just in the stored item.
  EXPECT_EQ(key, "ABCDE");
  key = "AB";
  AddKey(f.store, index, 8, key);
  CloseIndex(f.store, index);
  // An item here takes 9 + 5 = 14 bytes, so a page is 901.
  const int size = 5 + 64 * 14;
  std::string bytes = f.Bytes("SHORT.IX1");
  ASSERT_EQ(bytes.size(), 2u * size);
  EXPECT_EQ(Le16(bytes, 12), size);
  std::string page = bytes.substr(size);
  // AB was added last but sorts first. Its literal is split after \x02 because A and B would
  // otherwise be read as more hex digits, and the explicit length 6 keeps the trailing zeros.
  EXPECT_EQ(page.substr(0, 5 + 2 * 14), std::string("\x02", 1) + Int32Bytes(0) + Int32Bytes(8) +
                                            Int32Bytes(0) +
                                            std::string("\x02"
                                                        "AB\0\0\0",
                                                        6) +
                                            Int32Bytes(7) + Int32Bytes(0) +
                                            "\x05"
                                            "ABCDE");

  OpenIndex(f.store, index, "SHORT.IX1", 5, true);
  EXPECT_EQ(AllEntries(f.store, index), (std::vector<std::string>{"AB/8", "ABCDE/7"}));
}

TEST_F(IndexFileTest, OpeningFailuresAndMismatches) {
  OpenIndex(f.store, index, "MISSING.IX1", 20, true);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_EQ(f.store.status.code(), 2);

  MakeIndex(f.store, index, "SHORT.IX1", 5, true);
  CloseIndex(f.store, index);
  // The padding makes the file longer than one 1861-byte record, so the header read succeeds and
  // the stored size, 901, is what fails.
  WriteFile(f.dir.File("LONG.IX1"), f.Bytes("SHORT.IX1") + std::string(2000, '\0'));
  ProgramEnd end = FatalEnd([&] { OpenIndex(f.store, index, "LONG.IX1", 20, true); });
  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(f.store.status.code(), 1004);

  StoreFixture g;
  // The failed open is settled before the key length is looked at, so the call returns without a
  // signal.
  FatalEnd([&] { OpenIndex(g.store, index, "MISSING.IX1", 21, true); });
  EXPECT_FALSE(StoreOk(g.store)) << "a file that cannot be opened is not reported";
  EXPECT_TRUE(g.host.signals.empty());

  StoreFixture h;
  // The same kind of failure while creating does reach the fatal report, which carries the open's
  // code 3 as its number.
  const Fault fault = FatalEnd([&] { MakeIndex(h.store, index, "NODIR\\USED.IX1", 20, true); });
  EXPECT_EQ(h.store.status.code(), 3) << "an index that cannot be created is reported";
  EXPECT_EQ(fault.report, FaultReport::kKeyedStore);
  EXPECT_EQ(fault.number, 3);
}

}  // namespace
}  // namespace ferrule::testing
