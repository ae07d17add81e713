/*
 * Runs the used-records database through whole open, process and close cycles in the fixture's
 * directory and checks what each leaves behind: files, notice rows, error lines and the state in
 * memory. The expected file bytes are put together here by small helpers, not by the store's own
 * code, so a change of the on-disk layout shows up as a difference. Tests that read a file close
 * the database first, because the indexes are complete on disk only then. Those that look at a
 * second run clear the screen or the error lines before it, so that what they find was written by
 * that run.
 */
#include "dupdb/used_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dupdb/store/integrity_check.h"
#include "support/dupdb_test_fixture.h"

namespace ferrule {
namespace {

// Bytes of one index page: a count byte, a 4-byte first child, then items of 29 bytes (data
// record, child, length byte, 20 characters of key). That leaves room for (1861 - 5) / 29 = 64
// items.
constexpr size_t kIndexRecord = 1861;

// Lowest byte first whatever the machine's own order: 91 gives 5B 00 00 00, and -1 gives four FF
// bytes.
std::string Int32(int32_t n) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i)
    out[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return out;
}

// Reads from the highest byte down. Without the cast to uint8_t a byte of 0x80 or more would be
// sign-extended and overwrite the bytes already gathered. The caller must leave four bytes from
// `offset` on.
int32_t Int32At(const std::string& bytes, size_t offset) {
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i)
    n = (n << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
  return static_cast<int32_t>(n);
}

// Record 0 of a store file with an empty free list.
std::string Header(int32_t root, int record_size) {
  // The root lands at offset 8, where the scale test reads it back, and the record size at 12, low
  // byte first: 1861 is 45 07. The header fills a whole record, so record n starts at n times the
  // record size.
  std::string h = Int32(-1) + Int32(0) + Int32(root);
  h += static_cast<char>(record_size & 0xFF);
  h += static_cast<char>(record_size >> 8);
  h.resize(static_cast<size_t>(record_size), '\0');
  return h;
}

TEST(OpenUsedDatabaseTest, FirstOpenCreatesTheFilesAndNamesEachIndex) {
  DbRun t;
  // The open creates files but no folders, so the folder has to be there first.
  std::filesystem::create_directory(t.dir.File("Q&A"));
  WritableSettings(t.run).opts.database_path = "D:Q&A\\HaveUsed";
  t.Open();
  EXPECT_EQ("Creating : D:Q&A\\HaveUsed.IX1", t.MainRow(10));
  EXPECT_EQ("Creating : D:Q&A\\HaveUsed.IX2", t.MainRow(11));
  EXPECT_EQ("Creating : D:Q&A\\HaveUsed.IX3", t.MainRow(12));
  EXPECT_EQ("", t.MainRow(13));
  EXPECT_EQ("REPORT", t.db.desc[0].key);
  CloseUsedDatabase(t.db);
  // Root 0 means an empty tree in an index; the data file's header has 0 in the same place.
  EXPECT_EQ(Header(0, 91), testing::ReadFile(t.dir.File("Q&A/HaveUsed.DBT")));
  for (const char* ix : {"Q&A/HaveUsed.IX1", "Q&A/HaveUsed.IX2", "Q&A/HaveUsed.IX3"})
    EXPECT_EQ(Header(0, kIndexRecord), testing::ReadFile(t.dir.File(ix))) << ix;
}

TEST(OpenUsedDatabaseTest, ReopeningCreatesNothing) {
  DbRun t;
  t.Open();
  // The first run's "Creating" lines still stand at rows 10 to 12 and would fail the check below.
  t.host.screen().ClrScr();
  t.NextRun(false);
  for (int row = 1; row <= 17; ++row) EXPECT_EQ("", t.MainRow(row)) << row;
}

TEST(OpenUsedDatabaseTest, IndexCountSaysWhichIndexFilesExist) {
  for (int count : {0, 1, 2}) {
    DbRun t(count);
    t.Open();
    CloseUsedDatabase(t.db);
    EXPECT_TRUE(testing::FileThere(t.dir.File("HAVEUSED.DBT"))) << count;
    // Index files are numbered without gaps: a count of 2 gives IX1 and IX2 but no IX3, and a
    // count of 0 leaves the data file alone.
    for (int d = 1; d <= 3; ++d)
      EXPECT_EQ(d <= count, testing::FileThere(t.dir.File("HAVEUSED.IX" + std::to_string(d))))
          << count << " " << d;
    EXPECT_EQ(count >= 1 ? "Creating : HAVEUSED.IX1" : "", t.MainRow(10)) << count;
  }
}

// An index file lost beside stored records would make every one of them
// new again. It is derived data: the run that needs it rebuilds it (the
// notice rows and standard error say so), the same bytes as before.
TEST(OpenUsedDatabaseTest, MissingIndexBesideStoredRecordsIsRebuiltByTheRun) {
  DbRun t;
  t.Open();
  t.Process({"SMIMAIN12", "VIN1", "D1", "SMITH"});
  CloseUsedDatabase(t.db);
  const std::string ix2 = testing::ReadFile(t.dir.File("HAVEUSED.IX2"));
  std::filesystem::remove(t.dir.File("HAVEUSED.IX2"));
  std::filesystem::remove(t.dir.File("HAVEUSED.IX3"));
  t.host.screen().ClrScr();
  t.host.error_lines.clear();
  t.NextRun(false);
  EXPECT_TRUE(t.db.open);
  // IX1 was never removed, yet it is rebuilt as well: the rebuild covers the whole set, while the
  // error line names just the two that were missing.
  EXPECT_EQ("Rebuilt  : HAVEUSED.IX1", t.MainRow(10));
  EXPECT_EQ("Rebuilt  : HAVEUSED.IX2", t.MainRow(11));
  ASSERT_EQ(1u, t.host.error_lines.size());
  EXPECT_EQ(
      "ferrule: HAVEUSED.IX2 and HAVEUSED.IX3 were missing; the index files of HAVEUSED were "
      "rebuilt from its data file (1 stored record)",
      t.host.error_lines[0]);
  CloseUsedDatabase(t.db);
  EXPECT_EQ(ix2, testing::ReadFile(t.dir.File("HAVEUSED.IX2")));
  // A marker left behind would make the next open rebuild the indexes again.
  EXPECT_FALSE(testing::FileThere(t.dir.File("HAVEUSED.OPN")));
}

// Beside a data file that stores no record, a missing index is created.
TEST(OpenUsedDatabaseTest, MissingIndexBesideNoRecordIsCreated) {
  DbRun t;
  t.Open();
  CloseUsedDatabase(t.db);
  std::filesystem::remove(t.dir.File("HAVEUSED.IX3"));
  t.host.screen().ClrScr();
  t.NextRun(false);
  EXPECT_TRUE(t.db.open);
  // The notice rows count the lines written, not the index numbers, so IX3 stands at the first row
  // when it is the only one created.
  EXPECT_EQ("Creating : HAVEUSED.IX3", t.MainRow(10));
  CloseUsedDatabase(t.db);
  EXPECT_TRUE(testing::FileThere(t.dir.File("HAVEUSED.IX3")));
}

// A data file ending in a partial record, as a copy from the old system may:
// the run goes on, says so, and the next record stored takes its place.
TEST(OpenUsedDatabaseTest, PartialLastRecordIsTakenByTheNextRecord) {
  DbRun t;
  t.Open();
  t.Process({"SMIMAIN12", "VIN1", "D1", "SMITH"});
  CloseUsedDatabase(t.db);
  const std::string whole = testing::ReadFile(t.dir.File("HAVEUSED.DBT"));
  // The file is now 2 * 91 + 40 = 222 bytes: the header, one record and the fragment.
  testing::WriteFile(t.dir.File("HAVEUSED.DBT"), whole + std::string(40, 'x'));
  t.host.error_lines.clear();
  t.NextRun(false);
  ASSERT_TRUE(t.db.open);
  ASSERT_EQ(1u, t.host.error_lines.size());
  EXPECT_EQ(
      "ferrule: HAVEUSED.DBT ends in a partial record of 40 bytes; the next record stored takes "
      "its place",
      t.host.error_lines[0]);
  t.Process({"JONMAIN12", "VIN2", "D2", "JONES"});
  CloseUsedDatabase(t.db);
  // Header and two records, 273 bytes. Had the new record gone in behind the fragment, the file
  // would have 313.
  EXPECT_EQ(3u * 91, testing::ReadFile(t.dir.File("HAVEUSED.DBT")).size());
}

TEST(OpenUsedDatabaseTest, MissingDataFileEmptiesEveryIndex) {
  DbRun t;
  t.Open();
  // Puts an item in each index, so that the empty headers found at the end prove the old indexes
  // were replaced. Kept, they would point to records the new data file does not have.
  t.Process({"SMIMAIN12", "VIN1", "D1", "SMITH"});
  CloseUsedDatabase(t.db);
  std::filesystem::remove(t.dir.File("HAVEUSED.DBT"));
  t.host.screen().ClrScr();
  t.NextRun(false);
  EXPECT_EQ("Creating : HAVEUSED.IX1", t.MainRow(10));
  EXPECT_EQ("Creating : HAVEUSED.IX3", t.MainRow(12));
  CloseUsedDatabase(t.db);
  EXPECT_EQ(Header(0, kIndexRecord), testing::ReadFile(t.dir.File("HAVEUSED.IX1")));
}

TEST(OpenUsedDatabaseTest, UnusableDataFileEndsWithCode99AndTheReason) {
  struct Case {
    const char* path;
    const char* message;
  } kCases[] = {
      {"NODIR\\HAVEUSED", "ferrule: cannot open or create NODIR\\HAVEUSED.DBT: path not found"},
      {"PLAIN\\HAVEUSED", "ferrule: cannot open or create PLAIN\\HAVEUSED.DBT: path not found"},
      {"FOLDER", "ferrule: cannot open or create FOLDER.DBT: a directory, not a regular file"},
      {"PIPE", "ferrule: cannot open or create PIPE.DBT: a FIFO, not a regular file"},
      {"DANGLING",
       "ferrule: DANGLING.DBT: a symbolic link; the used-records database DANGLING is not used"},
  };
  for (const Case& c : kCases) {
    DbRun t;
    testing::WriteFile(t.dir.File("PLAIN"), "a file, not a directory");
    std::filesystem::create_directory(t.dir.File("FOLDER.DBT"));
    ASSERT_EQ(0, ::mkfifo(t.dir.File("PIPE.DBT").c_str(), 0666));
    // The link's target lies in a folder that does not exist. The link itself is what gets
    // refused, with a message of its own, not "path not found".
    std::filesystem::create_symlink(t.dir.File("NODIR/X.DBT"), t.dir.File("DANGLING.DBT"));
    WritableSettings(t.run).opts.database_path = c.path;
    ProgramEnd end = DbRun::EndOf([&] { t.Open(); });
    EXPECT_EQ(99, end.code) << c.path;
    EXPECT_EQ(c.message, end.message) << c.path;
    EXPECT_FALSE(t.db.open) << c.path;
    // The program ended before it came to the indexes, so no notice was written.
    EXPECT_EQ("", t.MainRow(10)) << c.path;
  }
}

TEST(BuildUsedRecordTest, FillsTheRecordAndTheKeysFromTheFields) {
  DbRun t;
  t.Open();
  t.run.counters.records_in = 7;
  t.Value(kIdField) = "smimain12345678";                   // 15
  t.Value(kVinField) = "1g1jc5444r7252367abcdefgh";        // 25
  t.Value(kDealField) = "123456789";                       // 9
  t.Value(kNameField) = "Featherstonehaugh-Cholmondeley";  // 30
  // A leftover from an earlier lookup, which the build must set back to 0.
  t.db.desc[1].found = 5;
  BuildUsedRecord(t.Decision(), t.db);
  const UsedRecord& rec = t.db.new_record;
  EXPECT_EQ("REPORT Rec:    7", rec.from);
  // The record keeps the case as typed but cuts each text to its room: 15 characters to 14 here,
  // then 25 to 20, 9 to 8 and 30 to 20. The key texts below are the reverse, in capitals and
  // uncut.
  EXPECT_EQ("smimain1234567", rec.id);
  EXPECT_EQ("1g1jc5444r7252367abc", rec.vin);
  EXPECT_EQ("12345678", rec.deal);
  EXPECT_EQ("Featherstonehaugh-Ch", rec.name);
  EXPECT_EQ(0, t.db.desc[1].found);
  EXPECT_EQ("SMIMAIN12345678", t.db.desc[1].key);
  EXPECT_EQ("1G1JC5444R7252367ABCDEFGH", t.db.desc[2].key);
  EXPECT_EQ("123456789", t.db.desc[3].key);
}

TEST(BuildUsedRecordTest, RecordNumberKeepsFourDigits) {
  struct Case {
    int32_t n;
    const char* from;
  } kCases[] = {
      {1, "REPORT Rec:    1"},
      {9999, "REPORT Rec: 9999"},
      {12345, "REPORT Rec: 1234"},
      {2000000000, "REPORT Rec: 2000"},
  };
  DbRun t;
  t.Open();
  for (const Case& c : kCases) {
    t.run.counters.records_in = c.n;
    BuildUsedRecord(t.Decision(), t.db);
    EXPECT_EQ(c.from, t.db.new_record.from) << c.n;
  }
}

TEST(BuildUsedRecordTest, KeyWithoutFieldIsEmpty) {
  DbRun t;
  // Entry 0 is for description 0, which has no key. Keys 2 and 3 get the entries 0 and 61, and
  // both must come out as empty text.
  WritableSettings(t.run).index_key_field = {0, kIdField, 0, 61};
  t.Open();
  t.Value(kIdField) = "ID";
  BuildUsedRecord(t.Decision(), t.db);
  EXPECT_EQ("", t.db.new_record.vin);
  EXPECT_EQ("", t.db.desc[2].key);
  EXPECT_EQ("", t.db.desc[3].key);
}

TEST(AddUsedRecordTest, DatabaseFilesHoldTheRecordAfterClosing) {
  DbRun t;
  t.Open();
  t.run.counters.records_in = 3;
  t.Value(kIdField) = "smiMain12";
  t.Value(kVinField) = "";
  t.Value(kDealField) = "D42";
  t.Value(kNameField) = "SMITH";
  BuildUsedRecord(t.Decision(), t.db);
  AddUsedRecord(t.run.input_name, t.db);
  EXPECT_EQ(1, t.db.current);
  EXPECT_EQ("SMIMAIN12", t.db.desc[1].key);
  CloseUsedDatabase(t.db);

  // Starts as all zeros, so the link at offset 0, the empty VIN at 40 and the unused room behind
  // each text need no line of their own.
  std::string record(91, '\0');
  record.replace(4, 17, "\x10REPORT Rec:    3");
  record.replace(25, 10, "\x09smiMain12");
  // The literal is split because D is a hex digit: written as one, the escape would run on into
  // "D42".
  record.replace(61, 4,
                 "\x03"
                 "D42");
  record.replace(70, 6, "\x05SMITH");
  EXPECT_EQ(Header(0, 91) + record, testing::ReadFile(t.dir.File("HAVEUSED.DBT")));

  // Each index: the header with root page 1, and page 1 with one item:
  // data record 1, no child, the key in capitals (empty for the VIN).
  const char* kKeys[] = {"SMIMAIN12", "", "D42"};
  for (int d = 1; d <= 3; ++d) {
    std::string ix = testing::ReadFile(t.dir.File("HAVEUSED.IX" + std::to_string(d)));
    ASSERT_EQ(2 * kIndexRecord, ix.size()) << d;
    EXPECT_EQ(Header(1, kIndexRecord), ix.substr(0, kIndexRecord)) << d;
    std::string key = kKeys[d - 1];
    // For SMIMAIN12 this is 1 + 4 + 4 + 4 + 1 + 9 = 23 bytes; the rest of the page is not
    // compared. The empty VIN is indexed too, as an item of length 0.
    std::string page =
        std::string(1, '\1') + Int32(0) + Int32(1) + Int32(0) + static_cast<char>(key.size()) + key;
    EXPECT_EQ(page, ix.substr(kIndexRecord, page.size())) << d;
  }
}

TEST(CloseUsedDatabaseTest, NothingWhenNotOpen) {
  DbRun t;
  CloseUsedDatabase(t.db);
  EXPECT_FALSE(testing::FileThere(t.dir.File("HAVEUSED.DBT")));
  t.Open();
  CloseUsedDatabase(t.db);
  CloseUsedDatabase(t.db);
  EXPECT_FALSE(t.db.open);
}

// More records than two index levels hold: the indexes grow a third level,
// and after closing and reopening every record is found again.
TEST(UsedDatabaseScaleTest, EveryStoredRecordIsFoundInASecondPass) {
  // With 64 items to a page, two levels hold at most 64 + 65 * 64 = 4224 keys, so 5200 force a
  // third however full the pages are.
  constexpr int kRecords = 5200;
  auto rec = [](int i) {
    // Starting from 100000 keeps every number at six digits: the keys differ, fit their rooms
    // uncut and sort in the order they are added.
    std::string n = std::to_string(100000 + i);
    return Rec{"ID" + n, "VIN" + n, n, "NAME" + n};
  };
  DbRun t;
  t.Open();
  for (int i = 1; i <= kRecords; ++i) {
    t.Process(rec(i));
    ASSERT_EQ(kNotHave, t.db.match_state) << i;
  }
  CloseUsedDatabase(t.db);
  EXPECT_EQ(kRecords, t.Stored());
  for (int d = 1; d <= 3; ++d) {
    std::string ix = testing::ReadFile(t.dir.File("HAVEUSED.IX" + std::to_string(d)));
    int32_t root = Int32At(ix, 8);
    // Follows the first child, just past the count byte, from the root down. A leaf has 0 there,
    // so a child on the second level too proves three levels.
    int32_t level2 = Int32At(ix, static_cast<size_t>(root) * kIndexRecord + 1);
    ASSERT_GT(level2, 0) << d;
    EXPECT_GT(Int32At(ix, static_cast<size_t>(level2) * kIndexRecord + 1), 0) << d;
  }
  std::string report;
  EXPECT_EQ(CheckResult::kSound, CheckDatabase(t.host, "HAVEUSED", &report)) << report;

  t.NextRun(true);
  for (int i = 1; i <= kRecords; ++i) {
    t.Process(rec(i));
    ASSERT_EQ(kAlreadyHave, t.db.match_state) << i;
    ASSERT_EQ("output", t.Target()) << i;
    // The header is record 0 and the records were stored in order, so the i-th has number i, and
    // all three keys must lead to it.
    ASSERT_EQ(i, t.db.desc[1].found) << i;
    ASSERT_EQ(i, t.db.desc[2].found) << i;
    ASSERT_EQ(i, t.db.desc[3].found) << i;
  }
  // Records recognised in the second pass are not stored again.
  EXPECT_EQ(kRecords, t.Stored());
  EXPECT_EQ("", t.Log());
}

}  // namespace
}  // namespace ferrule
