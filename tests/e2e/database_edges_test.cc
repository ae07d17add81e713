// The used-records database at its edges, on the real binary: a damaged free
// list, an index file of another key length, index files lost beside stored
// records. Each fixture is the bundled example's database after its first
// run, with the example report run against it again.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/store_test_support.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

class DatabaseEdgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string examples = testing::SourceDir() + "/examples";
    for (const char* f : {"DEALER.TXT", "ORRIS.INI"})
      fs::copy_file(examples + "/" + f, dir_.File(f));
    for (const char* f : {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3"})
      fs::copy_file(examples + "/expected/ORRIS/" + f, dir_.File(f));
  }

  testing::BinaryResult Run(const std::string& keys) {
    return testing::RunFerrule(dir_.path(), {"--no-wait", "--keys", keys, "DEALER"});
  }
  std::string Bytes(const char* name) const { return testing::ReadFile(dir_.File(name)); }

  testing::TempDir dir_;
};

std::string Int32(int32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

void Patch(const std::string& path, size_t at, const std::string& bytes) {
  std::string text = testing::ReadFile(path);
  text.replace(at, bytes.size(), bytes);
  testing::WriteFile(path, text);
}

// A free-list head naming stored record 5 (a real customer): the run stops
// before its first decision and nothing is written over.
TEST_F(DatabaseEdgesTest, FreeListNamingAStoredRecordStopsTheRunBeforeAnyWrite) {
  Patch(dir_.File("HAVEUSED.DBT"), 0, Int32(5) + Int32(1));
  const std::string before = Bytes("HAVEUSED.DBT");
  testing::BinaryResult r = Run("YYY");
  EXPECT_EQ(98, r.exit_code) << r.err;
  EXPECT_EQ(
      "ferrule: the used-records database HAVEUSED is damaged: HAVEUSED.DBT: its free list names "
      "record 5, which is stored; run ferrule --repair-db HAVEUSED (exit 98)\n",
      r.err);
  EXPECT_EQ(before, Bytes("HAVEUSED.DBT"));
  EXPECT_EQ(1, testing::RunFerrule(dir_.path(), {"--check-db", "HAVEUSED"}).exit_code);
}

// A stored record whose From length byte was set to 0 is read alike by the
// check, the dump and the repair: stored, with its index entries kept.
TEST_F(DatabaseEdgesTest, RecordWithoutItsSourceTextIsStoredForEveryTool) {
  Patch(dir_.File("HAVEUSED.DBT"), 5 * 91 + 4, std::string(1, '\0'));
  const std::string ix2 = Bytes("HAVEUSED.IX2");
  auto tool = [&](const char* mode) {
    return testing::RunFerrule(dir_.path(), {mode, "HAVEUSED"});
  };
  EXPECT_EQ(0, tool("--check-db").exit_code);
  testing::BinaryResult dump = tool("--dump-db");
  EXPECT_EQ(0, dump.exit_code) << dump.err;
  EXPECT_NE(std::string::npos, dump.out.find("\r\n5,,")) << dump.out;
  EXPECT_EQ(0, tool("--repair-db").exit_code);
  EXPECT_TRUE(ix2 == Bytes("HAVEUSED.IX2"));
  EXPECT_NE(std::string::npos, tool("--dump-db").out.find("\r\n5,,"));
}

// The store's report names the failure itself, not the close on the way out.
TEST_F(DatabaseEdgesTest, IndexOfAnotherKeyLengthIsReportedWhereItFails) {
  const int other = 5 + 64 * (10 + 9);                   // key length 10
  std::string ix(2 * static_cast<size_t>(other), '\0');  // its header and one page
  ix.replace(0, 4, Int32(-1));
  ix[12] = static_cast<char>(other & 0xFF);
  ix[13] = static_cast<char>(other >> 8);
  testing::WriteFile(dir_.File("HAVEUSED.IX2"), ix);
  testing::BinaryResult r = Run("YYYY");
  EXPECT_EQ(255, r.exit_code) << r.err;
  const std::string report = Bytes("KSTORE.ERR");
  EXPECT_NE(std::string::npos,
            report.find("Error 1004: Index File created with different key or page size\r\n"))
      << report;
  EXPECT_NE(std::string::npos, report.find("File: HAVEUSED.IX2\r\nRecord: 0\r\n")) << report;
  EXPECT_NE(std::string::npos, report.find("Error occured in procedure/function OpenIndex\r\n"))
      << report;
  EXPECT_EQ(std::string::npos, report.find("CloseFile")) << report;
  EXPECT_EQ(1u, [&] {
    size_t n = 0;
    for (size_t at = 0; (at = r.err.find("keyed store error", at)) != std::string::npos; ++at) ++n;
    return n;
  }()) << r.err;
}

// An index header whose page size was changed (a damaged header, not an
// index of another key length: the file's size holds no whole number of
// such pages) is damage that --repair-db mends, not the store's report.
TEST_F(DatabaseEdgesTest, DamagedPageSizeInAnIndexHeaderIsDamage) {
  struct Case {
    const char* what;
    int page_size;
  } kCases[] = {{"fits no key length", 1808}, {"that of key length 19", 5 + 64 * (19 + 9)}};
  const char* kFiles[] = {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3"};
  std::vector<std::string> sound;
  for (const char* f : kFiles) sound.push_back(Bytes(f));
  for (const Case& c : kCases) {
    for (size_t i = 0; i < sound.size(); ++i) testing::WriteFile(dir_.File(kFiles[i]), sound[i]);
    std::string size(2, '\0');
    size[0] = static_cast<char>(c.page_size & 0xFF);
    size[1] = static_cast<char>(c.page_size >> 8);
    Patch(dir_.File("HAVEUSED.IX2"), 12, size);
    EXPECT_EQ(1, testing::RunFerrule(dir_.path(), {"--check-db", "HAVEUSED"}).exit_code) << c.what;
    testing::BinaryResult r = Run("YYY");
    EXPECT_EQ(98, r.exit_code) << c.what << ": " << r.err;
    EXPECT_EQ(
        "ferrule: the used-records database HAVEUSED is damaged: HAVEUSED.IX2: its header "
        "is damaged (pages of " +
            std::to_string(c.page_size) +
            " bytes, which its size does not hold); run ferrule --repair-db HAVEUSED (exit "
            "98)\n",
        r.err)
        << c.what;
    EXPECT_FALSE(fs::exists(dir_.File("KSTORE.ERR"))) << c.what;
    EXPECT_EQ(0, testing::RunFerrule(dir_.path(), {"--repair-db", "HAVEUSED"}).exit_code) << c.what;
    EXPECT_EQ(0, Run("YYY").exit_code) << c.what;
  }
}

// Damage that passed no file system call (a bad sector, a block-level
// restore) leaves each file's place, size and times as the close record has
// them: the digest of the bytes tells it, and the run stops before deciding.
// The key changed lies in a leaf below the root, which the checks that cost
// nothing do not read.
TEST(DatabaseDigestTest, DamageBehindTheFileSystemsBackIsSeenByTheNextRun) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 9, 8, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 2;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  std::string report;
  for (int i = 1000; i < 1300; ++i)
    report += "C000" + std::to_string(i) + "V000" + std::to_string(i) + "\r\n";
  testing::WriteFile(dir.File("REP.DAT"), report);
  auto run = [&] { return testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YYY", "REP"}); };
  ASSERT_EQ(0, run().exit_code);  // the clean close writes HAVEUSED.CLS
  const std::string data = testing::ReadFile(dir.File("HAVEUSED.DBT"));
  const size_t key = 1861 + 5 + 9;  // page 1 (a leaf), item 1, its key's first character
  Patch(dir.File("HAVEUSED.IX2"), key, "R");
  testing::RestampCloseRecord(dir.path(), "HAVEUSED");
  testing::BinaryResult r = run();
  EXPECT_EQ(98, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("ferrule: the used-records database HAVEUSED is damaged: HAVEUSED.IX2: "))
      << r.err;
  EXPECT_TRUE(data == testing::ReadFile(dir.File("HAVEUSED.DBT")));
  EXPECT_EQ(1, testing::RunFerrule(dir.path(), {"--check-db", "HAVEUSED"}).exit_code);
}

// Index files lost beside stored records: --check-db and the run agree.
// The check calls it sound and says which a run rebuilds; the run rebuilds
// them (derived data), says so, and decides as on the whole database.
TEST_F(DatabaseEdgesTest, MissingIndexFilesAreRebuiltByTheRunThatNeedsThem) {
  const std::string ix2 = Bytes("HAVEUSED.IX2"), ix3 = Bytes("HAVEUSED.IX3");
  fs::remove(dir_.File("HAVEUSED.IX2"));
  fs::remove(dir_.File("HAVEUSED.IX3"));
  testing::BinaryResult check = testing::RunFerrule(dir_.path(), {"--check-db", "HAVEUSED"});
  EXPECT_EQ(0, check.exit_code) << check.out;
  EXPECT_NE(std::string::npos,
            check.out.find("Index file HAVEUSED.IX2\n  not present: a run with 2 or 3 indexes "
                           "rebuilds it from the 59 stored records\n"))
      << check.out;
  EXPECT_NE(std::string::npos,
            check.out.find("Index file HAVEUSED.IX3\n  not present: a run with 3 indexes "
                           "rebuilds it from the 59 stored records\n"))
      << check.out;

  testing::BinaryResult r = Run("YYY");
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(
      "ferrule: HAVEUSED.IX2 and HAVEUSED.IX3 were missing; the index files of HAVEUSED were "
      "rebuilt from its data file (59 stored records)\n",
      r.err);
  // Every customer was known again: nothing stored twice.
  EXPECT_EQ(60u * 91, Bytes("HAVEUSED.DBT").size());
  EXPECT_EQ(0, testing::RunFerrule(dir_.path(), {"--check-db", "HAVEUSED"}).exit_code);
}

}  // namespace
}  // namespace ferrule
