/*
 * Builds small used-records databases, damages their files, and compares the report and result of
 * the check with what is expected. BuildDatabase writes records and index entries through the
 * store and closes every file, so that the tests can then patch, cut or rewrite the bytes on disk
 * before Check reads them. The tests go from intact files through single named faults to random
 * damage.
 */
#include "dupdb/store/integrity_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

// Page size for 20-character keys: a count byte and a 4-byte first child link, then 64 items of 29
// bytes (8, a length byte and 20 of key), so 5 + 64 * 29 = 1861. Record 0 is the file header, so
// page n starts at n * kPage.
constexpr size_t kPage = 1861;

// USED.DBT with `records` data records; USED.IX1 over them with keys
// NumberKey(1..records); USED.IX2 with three keys when `second_index`.
void BuildDatabase(StoreFixture& f, int records, bool second_index = false) {
  DataFileHandle data;
  IndexFileHandle index;
  MakeDataFile(f.store, data, "USED.DBT", 91);
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  for (int i = 1; i <= records; ++i) {
    int32_t n = 0;
    AddRec(f.store, data, n, std::vector<uint8_t>(91));
    std::string key = NumberKey(i);
    AddKey(f.store, index, n, key);
  }
  CloseIndex(f.store, index);
  if (second_index) {
    MakeIndex(f.store, index, "USED.IX2", 20, true);
    // Out of order and with a repeated key, yet the report must show 3 entries, ascending.
    AddKeys(f.store, index, {"B", "A", "B"});
    CloseIndex(f.store, index);
  }
  CloseDataFile(f.store, data);
}

// Passes no options, so only the structure is checked, not whether records match their keys.
std::string Check(StoreFixture& f, CheckResult* code = nullptr) {
  std::string report;
  const CheckResult result = CheckDatabase(f.host, "USED", &report);
  if (code) *code = result;
  return report;
}

// The data file's count takes in the header, so 3 records show as 4. The absent third index leaves
// the result sound.
TEST(IntegrityCheckTest, SoundDatabaseIsDescribed) {
  StoreFixture f;
  BuildDatabase(f, 3, true);
  auto code = static_cast<CheckResult>(-1);  // none yet
  EXPECT_EQ(Check(f, &code),
            "Data file USED.DBT\n"
            "  header: free list head -1, free count 0, root page 0, record size 91\n"
            "  records: 4 (header included)\n"
            "Index file USED.IX1\n"
            "  header: free list head -1, free count 0, root page 1, record size 1861\n"
            "  pages: 1, in the tree 1, height 1, entries 3\n"
            "  order: ascending\n"
            "Index file USED.IX2\n"
            "  header: free list head -1, free count 0, root page 1, record size 1861\n"
            "  pages: 1, in the tree 1, height 1, entries 3\n"
            "  order: ascending\n"
            "Index file USED.IX3\n"
            "  not present\n"
            "Result: sound\n");
  EXPECT_EQ(code, CheckResult::kSound);
}

// With ascending keys each page split leaves 32 items behind and moves one up. The 200 entries end
// as five leaves of 32, a last leaf of 35 and 5 items in the root, and 195 items / 6 leaves =
// 32.5.
TEST(IntegrityCheckTest, TreeShapeIsReported) {
  StoreFixture f;
  BuildDatabase(f, 200);
  auto code = static_cast<CheckResult>(-1);  // none yet
  std::string report = Check(f, &code);
  EXPECT_EQ(code, CheckResult::kSound) << report;
  EXPECT_NE(report.find("pages: 7, in the tree 7, height 2, entries 200\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("page fill: pages below the root hold 32 to 35 items, 32.5 on average\n"),
            std::string::npos)
      << report;
}

TEST(IntegrityCheckTest, MissingDataFileCannotBeChecked) {
  StoreFixture f;
  auto code = static_cast<CheckResult>(-1);  // none yet
  std::string report = Check(f, &code);
  EXPECT_EQ(code, CheckResult::kNoDataFile);
  EXPECT_NE(report.find("PROBLEM: cannot be opened"), std::string::npos) << report;
}

struct Damage {
  const char* file;
  size_t at;
  std::string bytes;  // empty: the file is cut at `at`
  const char* problem;
};

TEST(IntegrityCheckTest, DamageIsFoundAndNamed) {
  // File header offsets: free list head 0, free count 4, root page 8, record size 12. Page
  // offsets: item count 0, first child 1, items from 5, each with its key length at 8 and its key
  // at 9; 5 + 9 + 19 is thus the last character of a page's first key. Cutting the data file at 91
  // * 150 keeps records 0 to 149, so record 150 is the first one lost.
  const Damage cases[] = {
      {"USED.DBT", 12, "\x32\x00", "record size 50, the used-records database needs 91"},
      {"USED.DBT", 91 * 150, "", "points to data record 150, past the data file's records"},
      {"USED.DBT", 0, Int32Bytes(500), "free list link 500 is no record of the file"},
      {"USED.DBT", 4, Int32Bytes(2), "free count 2 but 0 records on the free list"},
      {"USED.IX1", 3 * kPage, "\x41", "page 3: item count above 64"},
      {"USED.IX1", 3 * kPage + 1, Int32Bytes(3), "page 3 is reached twice"},
      {"USED.IX1", 3 * kPage + 1, Int32Bytes(77), "page 77 is no page of the file"},
      {"USED.IX1", 1 * kPage, "\x0A", "page 1 holds 10 items (fewer than 32)"},
      {"USED.IX1", 2 * kPage + 5 + 9 + 19, "\x01", "page 2 item 1 is out of order"},
      {"USED.IX1", 12, "\xE8\x03", "record size 1000 fits no key length"},
      {"USED.IX1", 8, Int32Bytes(2), "pages neither in the tree nor on the free list"},
      {"USED.IX1", 6 * kPage + 1000, "", "bytes of a partial record at the end"},
      {"USED.IX1", 3 * kPage + 5 + 8, "\x30", "page 3: key length byte above its room"},
  };
  for (const Damage& d : cases) {
    StoreFixture f;
    BuildDatabase(f, 200);
    const std::string path = f.dir.File(d.file);
    if (d.bytes.empty())
      std::filesystem::resize_file(path, d.at);
    else
      PatchFile(path, d.at, d.bytes);
    auto code = static_cast<CheckResult>(-1);  // none yet
    std::string report = Check(f, &code);
    EXPECT_EQ(code, CheckResult::kDamaged) << d.problem << "\n" << report;
    const size_t line = report.find(d.problem);
    ASSERT_NE(line, std::string::npos) << d.problem << "\n" << report;
    // A problem line is indented by two spaces, so its mark starts 3 past the preceding newline.
    // This shows that the text stands on a problem line, not on a descriptive one.
    EXPECT_EQ(report.rfind("PROBLEM: ", line), report.rfind('\n', line) + 3) << d.problem;
  }
}

// A data file ending in a partial record is no damage: the next record
// stored takes its place, and the report says so.
TEST(IntegrityCheckTest, PartialLastRecordOfTheDataFileIsNotedNotDamage) {
  StoreFixture f;
  BuildDatabase(f, 200);
  // The header and 200 records make 201 whole records; the file grows by 10 bytes, too few for
  // another.
  std::filesystem::resize_file(f.dir.File("USED.DBT"), 91 * 201 + 10);
  auto code = static_cast<CheckResult>(-1);  // none yet
  const std::string report = Check(f, &code);
  EXPECT_EQ(CheckResult::kSound, code) << report;
  EXPECT_NE(report.find("  10 bytes of a partial record at the end: the next record stored takes "
                        "their place\n"),
            std::string::npos)
      << report;
}

TEST(IntegrityCheckTest, LeavesAtDifferentDepthsAreFound) {
  StoreFixture f;
  BuildDatabase(f, 5000);  // three levels; the root's first child is an inner page
  IndexFileHandle index;
  OpenIndex(f.store, index, "USED.IX1", 20, true);
  const std::string root = std::to_string(index.root);
  CloseIndex(f.store, index);
  std::string bytes = f.Bytes("USED.IX1");
  const int32_t inner = Le32(bytes, index.root * kPage + 1);
  const int32_t leaf = Le32(bytes, inner * kPage + 1);
  // Moves a leaf up to be the root's first child: it is now met at depth 2, while the leaves under
  // the root's other children stay at depth 3.
  PatchFile(f.dir.File("USED.IX1"), index.root * kPage + 1, Int32Bytes(leaf));
  std::string report = Check(f);
  EXPECT_NE(report.find("PROBLEM: leaf page"), std::string::npos) << report;
}

// Random bytes written over a database: the check must end with a report
// every time.
TEST(IntegrityCheckTest, GarbageNeverCrashesOrHangs) {
  StoreFixture f;
  BuildDatabase(f, 300, true);
  const std::string ix1 = f.Bytes("USED.IX1"), dbt = f.Bytes("USED.DBT");
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = ix1;
    for (int k = 0; k < 1 + round % 20; ++k)
      damaged[rng() % damaged.size()] = static_cast<char>(rng());
    // The cut may fall inside a page or leave the file empty.
    if (round % 7 == 0) damaged.resize(rng() % damaged.size());
    WriteFile(f.dir.File("USED.IX1"), damaged);
    std::string data = dbt;
    if (round % 5 == 0) data[rng() % 14] = static_cast<char>(rng());
    WriteFile(f.dir.File("USED.DBT"), data);
    auto code = static_cast<CheckResult>(-1);  // none yet
    std::string report = Check(f, &code);
    // The result code is not tested, because a random byte may equal the one it replaces.
    ASSERT_NE(report.find("Result: "), std::string::npos) << round;
  }
}

}  // namespace
}  // namespace ferrule::testing
