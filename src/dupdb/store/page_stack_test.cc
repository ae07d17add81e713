// The page stack: least-recently-used replacement and write-back.

#include "dupdb/store/page_stack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

// IndexRecordSize(20) gives 5 + 64 * (20 + 9) = 1861, the bytes of one page when keys have 20
// characters.
constexpr int kPage = 1861;
constexpr int kPages = 40;  // leaves of an index built below

// An index file with more than kPages pages, closed, then opened again
// with an empty page stack of `stack_size`.
struct PageStackTest : ::testing::Test {
  // The log is cleared after the file is built, closed and reopened, so that it shows only a
  // test's own transfers.
  explicit PageStackTest(size_t stack_size = kMinPageStack) : f(stack_size) {
    MakeIndex(f.store, index, "USED.IX1", 20, true);
    std::vector<std::string> keys;
    for (int i = 1; i <= 33 * kPages; ++i) keys.push_back(NumberKey(i));
    AddKeys(f.store, index, keys);
    CloseIndex(f.store, index);
    OpenIndex(f.store, index, "USED.IX1", 20, true);
    f.logged.ClearLog();
  }
  std::vector<int64_t> Reads() const { return f.logged.Records("USED.IX1", false, kPage); }
  std::vector<int64_t> Writes() const { return f.logged.Records("USED.IX1", true, kPage); }
  std::vector<int32_t> Order() const {
    std::vector<int32_t> numbers;
    for (const PageEntry* e : f.store.pages->UseOrder()) numbers.push_back(e->number);
    return numbers;
  }
  PageEntry& Get(int32_t n) { return f.store.pages->GetPage(f.store, index, n); }

  StoreFixture f;
  IndexFileHandle index;
};

std::vector<int64_t> Range(int from, int to) {
  std::vector<int64_t> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// 33 pages fill the smallest stack exactly, so the backward pass finds each one held and adds no
// read. It touches 33 first and 1 last, which leaves 33 the least recently used.
TEST_F(PageStackTest, HeldPagesAreNotReadAgain) {
  for (int n = 1; n <= 33; ++n) Get(n);
  for (int n = 33; n >= 1; --n) Get(n);
  EXPECT_EQ(Reads(), Range(1, 33));
  EXPECT_EQ(Order().front(), 33);
  EXPECT_EQ(Order().back(), 1);
}

TEST_F(PageStackTest, LeastRecentlyUsedPageIsReplacedAndChangesAreWrittenFirst) {
  for (int n = 1; n <= 33; ++n) Get(n);
  Get(1);  // page 2 is now the least recently used
  PageEntry& two = Get(2);
  // Changed before the next Get, since the reference holds only until then.
  two.page.items[0].record_number = 4242;
  two.changed = true;
  Get(3);
  Get(1);
  f.logged.ClearLog();
  for (int n = 4; n <= 33; ++n) Get(n);  // the order is now 2 3 1 4..33
  ASSERT_EQ(Order().front(), 2);

  Get(34);  // replaces page 2, changed: written back before page 34 is read
  ASSERT_EQ(f.logged.log.size(), 2u);
  EXPECT_TRUE(f.logged.log[0].write);
  EXPECT_EQ(f.logged.log[0].offset, 2u * kPage);
  EXPECT_EQ(f.logged.log[1].offset, 34u * kPage);
  Get(35);  // replaces page 3, unchanged: not written
  EXPECT_EQ(Writes(), std::vector<int64_t>{2});
  // Page 1 makes room this time. Page 2 had lost its entry, so the changed number can come only
  // from the file.
  EXPECT_EQ(Get(2).page.items[0].record_number, 4242) << "read again, with the change";
  EXPECT_EQ(Reads(), (std::vector<int64_t>{34, 35, 2}));
  // Byte 2 * 1861 + 5 = 3727 is where page 2's first record number lies in the file.
  EXPECT_EQ(Le32(f.Bytes("USED.IX1"), 2 * kPage + 5), 4242);
}

TEST_F(PageStackTest, CloseIndexWritesChangedPagesAndFreesTheirEntries) {
  // Marks pages 1, 3 and 5; with the header, record 0, that makes the four writes expected.
  for (int n = 1; n <= 5; ++n) Get(n).changed = n % 2 == 1;
  CloseIndex(f.store, index);
  std::vector<int64_t> written = Writes();
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written.back(), 0) << "the header comes last";
  // Sorted because the order among the pages is left open; only the header's place is fixed.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<int64_t>{0, 1, 3, 5}));
  EXPECT_TRUE(f.store.pages->UseOrder().empty());
}

TEST_F(PageStackTest, FailedWriteBackIsFatalAndNamesThePage) {
  // Page 1 alone is changed and is the least recently used, so fetching page 34 must write it
  // first; the report names record 1, not 34.
  for (int n = 1; n <= 33; ++n) Get(n).changed = n == 1;
  f.logged.fail = [](const Transfer& t) { return t.write && t.file == "USED.IX1" ? 101 : 0; };
  const Fault fault = FatalEnd([&] { Get(34); });
  EXPECT_EQ(fault.code, 101);
  EXPECT_EQ(f.store.status.code(), 101);
  EXPECT_EQ(fault.file, "USED.IX1");
  EXPECT_NE(
      fault.error_file.find("Record: 1\r\n\r\nError occured in procedure/function PutRec\r\n"),
      std::string::npos)
      << fault.error_file;
}

// Record 0 is the file's header, so no page can have that number.
TEST_F(PageStackTest, PageNumberZeroIsDamage) {
  FatalEnd([&] { Get(0); });
  EXPECT_EQ(f.store.status.code(), 1006);
}

struct LargePageStackTest : PageStackTest {
  LargePageStackTest() : PageStackTest(64) {}
};

TEST_F(LargePageStackTest, LargerStackHoldsMorePages) {
  EXPECT_EQ(f.store.pages->size(), 64u);
  const int pages = index.data.record_count - 1;
  // Were there 33 pages or fewer, the smallest stack would pass too; with more, it would read
  // every page again in the second round.
  ASSERT_GT(pages, kMinPageStack);
  for (int round = 0; round < 2; ++round)
    for (int n = 1; n <= pages; ++n) Get(n);
  EXPECT_EQ(Reads(), Range(1, pages));
}

TEST(PageStackSizeTest, NeverFewerThanTheMinimum) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  Store store(host, 1);
  EXPECT_EQ(store.pages->size(), size_t{kMinPageStack});
}

}  // namespace
}  // namespace ferrule::testing
