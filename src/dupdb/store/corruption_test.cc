// Damaged index files end through the fatal report, never with a crash, a
// hang or a read out of bounds.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

constexpr size_t kPage = 1861;
size_t PageAt(int n) { return n * kPage; }
size_t ItemAt(int page, int item) { return PageAt(page) + 5 + (item - 1) * 29; }

enum class Op { kFind, kAdd, kWalk };

struct Case {
  const char* what;
  size_t at;          // byte offset of the edit
  std::string bytes;  // what is written there; empty: the file is cut at `at`
  Op op;
  int key;  // NumberKey(key) for kFind and kAdd
  int status;
  int32_t record;  // named in the report
};

// 200 ascending keys: root page 3 over leaves 1, 2, 4, 5, 6.
void BuildIndex(StoreFixture& f) {
  IndexFileHandle index;
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  std::vector<std::string> keys;
  for (int i = 1; i <= 200; ++i) keys.push_back(NumberKey(i));
  AddKeys(f.store, index, keys);
  CloseIndex(f.store, index);
}

TEST(CorruptionTest, DamagedIndexEndsThroughTheFatalReport) {
  const std::string to3 = Int32Bytes(3);
  const Case cases[] = {
      {"root item count above 64", PageAt(3), "\x41", Op::kFind, 1, 1006, 3},
      {"leaf item count above 64", PageAt(1), "\xC8", Op::kWalk, 0, 1006, 1},
      {"key length byte above its room", ItemAt(3, 1) + 8, "\x15", Op::kAdd, 1, 1006, 3},
      {"negative child", PageAt(3) + 1, Int32Bytes(-4), Op::kFind, 1, 1006, 3},
      {"leaf link in an inner page", ItemAt(3, 1) + 4, Int32Bytes(0), Op::kWalk, 0, 1006, 3},
      {"page that is its own child", PageAt(3) + 1, to3, Op::kFind, 1, 1006, 3},
      {"page that is its own child, walked", PageAt(3) + 1, to3, Op::kWalk, 0, 1006, 3},
      {"page that is its own child, added to", PageAt(3) + 1, to3, Op::kAdd, 1, 1006, 3},
      {"root page number negative", 8, Int32Bytes(-2), Op::kFind, 1, 1006, -2},
      {"root page number zero-page", 8, Int32Bytes(0), Op::kWalk, 0, -1, 0},
      {"child beyond the end", ItemAt(3, 1) + 4, Int32Bytes(99), Op::kAdd, 50, 100, 99},
      {"child beyond the end, walked", ItemAt(3, 1) + 4, Int32Bytes(99), Op::kWalk, 0, 100, 99},
      {"file cut inside the root", PageAt(3) + 100, "", Op::kFind, 1, 100, 3},
      {"header of another page size", 12, "\x10\x07", Op::kFind, 1, 1004, 0},
  };
  // Pages read one by one, and pages read in place from the file's map.
  for (const bool mapped : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(mapped ? "mapped" : "read");
      StoreFixture f(kMinPageStack, mapped);
      BuildIndex(f);
      const std::string path = f.dir.File("USED.IX1");
      if (c.bytes.empty())
        std::filesystem::resize_file(path, c.at);
      else
        PatchFile(path, c.at, c.bytes);
      IndexFileHandle index;
      ProgramEnd end = FatalEnd([&] {
        OpenIndex(f.store, index, "USED.IX1", 20, true);
        int32_t record = 0;
        std::string key = NumberKey(c.key);
        switch (c.op) {
          case Op::kFind: FindKey(f.store, index, record, key); break;
          case Op::kAdd: AddKey(f.store, index, 999, key); break;
          case Op::kWalk: AllEntries(f.store, index); break;
        }
      });
      if (c.status < 0) {
        EXPECT_EQ(end.code, -1) << c.what << ": an empty tree is no damage";
        continue;
      }
      EXPECT_EQ(end.code, kAbnormalEndCode) << c.what;
      EXPECT_EQ(f.store.status.code(), c.status) << c.what;
      EXPECT_NE(end.message.find("(file USED.IX1, record " + std::to_string(c.record) + ")"),
                std::string::npos)
          << c.what << ": " << end.message;
    }
}

// Page 1, a leaf, made an inner page whose every link leads back to the
// root: a cycle through two pages.
TEST(CorruptionTest, CycleThroughTwoPagesIsFound) {
  StoreFixture f;
  BuildIndex(f);
  const std::string path = f.dir.File("USED.IX1");
  PatchFile(path, PageAt(1) + 1, Int32Bytes(3));
  for (int i = 1; i <= 32; ++i) PatchFile(path, ItemAt(1, i) + 4, Int32Bytes(3));
  for (Op op : {Op::kFind, Op::kAdd, Op::kWalk}) {
    StoreFixture g;
    WriteFile(g.dir.File("USED.IX1"), f.Bytes("USED.IX1"));
    IndexFileHandle index;
    ProgramEnd end = FatalEnd([&] {
      OpenIndex(g.store, index, "USED.IX1", 20, true);
      int32_t record = 0;
      std::string key = NumberKey(1);
      if (op == Op::kFind) FindKey(g.store, index, record, key);
      if (op == Op::kAdd) AddKey(g.store, index, 1000, key);
      if (op == Op::kWalk) AllEntries(g.store, index);
    });
    EXPECT_EQ(end.code, kAbnormalEndCode);
    EXPECT_EQ(g.store.status.code(), 1006);
    EXPECT_NE(end.message.find("record 3"), std::string::npos) << end.message;
  }
}

}  // namespace
}  // namespace ferrule::testing
