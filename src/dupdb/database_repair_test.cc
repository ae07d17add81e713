#include "dupdb/database_repair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dupdb/close_record.h"
#include "dupdb/database_dump.h"
#include "dupdb/open_marker.h"
#include "dupdb/stored_records.h"
#include "support/dupdb_test_fixture.h"
#include "support/store_test_support.h"

namespace ferrule {
namespace {

constexpr size_t kRecord = 91, kPage = 1861;
const char* const kFiles[] = {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3",
                              "HAVEUSED.OPN"};

// Record i of the tests: every seventh shares its VIN with the one before,
// every fifth has no deal number, and the IDs have small letters, so that
// the indexes hold duplicate keys, empty keys and keys turned to capitals.
Rec RecordNumber(int i) {
  const std::string n = std::to_string(1000 + i);
  const std::string vin = "VIN" + std::to_string(1000 + i - (i % 7 == 0 ? 1 : 0));
  return {"id" + n, vin, i % 5 == 0 ? "" : "D" + n, "NAME" + n};
}

void ProcessRecords(DbRun& t, int from, int to) {
  for (int i = from; i <= to; ++i) t.Process(RecordNumber(i));
}

// The database files of `from` as they are on the disk now (a run that is
// killed leaves exactly this), copied into `to`'s directory.
void CopyFiles(const DbRun& from, const DbRun& to) {
  for (const char* name : kFiles)
    if (testing::FileThere(from.dir.File(name)))
      testing::WriteFile(to.dir.File(name), testing::ReadFile(from.dir.File(name)));
}

std::string Bytes(const DbRun& t, const char* name) { return testing::ReadFile(t.dir.File(name)); }

void Cut(const DbRun& t, const char* name, size_t size) {
  std::filesystem::resize_file(t.dir.File(name), size);
}

void PatchBytes(const DbRun& t, const char* name, size_t at, std::string_view bytes) {
  testing::PatchFile(t.dir.File(name), at, bytes);
}

CheckResult Check(DbRun& t, std::string* report) {
  return CheckDatabase(t.host, "HAVEUSED", report, UsedDatabaseCheckOptions());
}

// A database of 130 records, stored over two runs, closed.
void BuildClosed(DbRun& t) {
  t.Open();
  ProcessRecords(t, 1, 90);
  t.NextRun(false);
  ProcessRecords(t, 91, 130);
  CloseUsedDatabase(t.db);
}

TEST(RebuildIndexesTest, GivesTheIndexFilesOfRunsThatNeverStopped) {
  DbRun t;
  BuildClosed(t);
  const int32_t stored = t.Stored();
  std::string before[3];
  for (int k = 0; k < 3; ++k) before[k] = Bytes(t, kFiles[k + 1]);
  std::filesystem::remove(t.dir.File("HAVEUSED.IX1"));
  Cut(t, "HAVEUSED.IX2", kPage * 2);
  testing::WriteFile(t.dir.File("HAVEUSED.IX3"), "");

  RebuildResult result;
  EXPECT_EQ("", RebuildIndexes(t.store, "HAVEUSED", 3, &result).text());
  EXPECT_EQ(stored, result.stored);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(before[k], Bytes(t, kFiles[k + 1])) << kFiles[k + 1];
}

// The state a killed run leaves, with the damage a write that never ended
// can add: the next run rebuilds the indexes, says so, and goes on to find
// every record it finds whole.
TEST(OpenUsedDatabaseTest, MarkerLeftBehindRebuildsAndTheRunGoesOn) {
  const struct Case {
    const char* name;
    std::function<void(const DbRun&)> damage;
    int32_t whole;  // records the data file holds whole afterwards
    const char* note;
  } kCases[] = {
      {"the marker alone", [](const DbRun&) {}, 60, "(60 stored records)"},
      {"a partial last record", [](const DbRun& u) { Cut(u, "HAVEUSED.DBT", kRecord * 60 + 40); },
       59, "(59 stored records; a partial record of 40 bytes cut from its end)"},
      {"zero-filled last records",
       [](const DbRun& u) {
         const std::string bytes = Bytes(u, "HAVEUSED.DBT");
         testing::WriteFile(u.dir.File("HAVEUSED.DBT"),
                            bytes.substr(0, kRecord * 59) + std::string(kRecord * 2, '\0'));
       },
       58, "(58 stored records; 2 records never written cut from its end)"},
      {"an index file cut at a page", [](const DbRun& u) { Cut(u, "HAVEUSED.IX2", kPage); }, 60,
       "(60 stored records)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DbRun t(3, true);  // the copy below is what a crash leaves
    t.Open();
    ProcessRecords(t, 1, 60);  // the page stack still holds every changed page
    DbRun u;
    CopyFiles(t, u);
    ASSERT_TRUE(testing::FileThere(u.dir.File("HAVEUSED.OPN")));
    c.damage(u);

    u.Open();
    EXPECT_EQ("Rebuilt  : HAVEUSED.IX1", u.MainRow(10));
    EXPECT_EQ("Rebuilt  : HAVEUSED.IX3", u.MainRow(12));
    ASSERT_EQ(1u, u.host.error_lines.size());
    EXPECT_EQ(
        "ferrule: HAVEUSED.OPN was left behind by a run that did not end; the index files of "
        "HAVEUSED were rebuilt from its data file " +
            std::string(c.note),
        u.host.error_lines[0]);
    EXPECT_EQ(c.whole, u.Stored());
    u.NextRun(false);
    ProcessRecords(u, 1, 60);
    CloseUsedDatabase(u.db);
    // Byte for byte the database of runs that were never stopped: one that
    // stored the whole records, then a run over all sixty.
    DbRun v;
    v.Open();
    ProcessRecords(v, 1, c.whole);
    v.NextRun(false);
    ProcessRecords(v, 1, 60);
    CloseUsedDatabase(v.db);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Bytes(v, kFiles[k]), Bytes(u, kFiles[k])) << kFiles[k];
    EXPECT_FALSE(testing::FileThere(u.dir.File("HAVEUSED.OPN")));
    std::string report;
    EXPECT_EQ(CheckResult::kSound, Check(u, &report)) << report;
  }
}

TEST(OpenUsedDatabaseTest, RebuildKeepsToTheIndexFilesTheDatabaseHas) {
  DbRun t(1, true);
  t.Open();
  ProcessRecords(t, 1, 20);
  DbRun u(1);
  CopyFiles(t, u);
  u.Open();
  EXPECT_EQ("Rebuilt  : HAVEUSED.IX1", u.MainRow(10));
  EXPECT_EQ("", u.MainRow(11));
  EXPECT_FALSE(testing::FileThere(u.dir.File("HAVEUSED.IX2")));
  EXPECT_EQ(20, u.Stored());
}

// Without a marker no write of ours was cut short: damage came from
// elsewhere, and the run must not decide on it.
TEST(OpenUsedDatabaseTest, DamageWithoutMarkerStopsTheRunAndTheRepairMendsIt) {
  const struct Case {
    std::function<void(const DbRun&)> damage;
    const char* problem;
  } kCases[] = {
      {[](const DbRun& t) {
         PatchBytes(t, "HAVEUSED.DBT", 0, testing::Int32Bytes(5) + testing::Int32Bytes(1));
       },
       "HAVEUSED.DBT: its free list names record 5, which is stored"},
      {[](const DbRun& t) {
         PatchBytes(t, "HAVEUSED.DBT", 0, testing::Int32Bytes(130) + testing::Int32Bytes(1));
         PatchBytes(t, "HAVEUSED.DBT", kRecord * 130,
                    testing::Int32Bytes(130) + std::string(87, '\0'));
       },
       "HAVEUSED.DBT: its free list runs in a circle at record 130"},
      {[](const DbRun& t) {
         // A page overwritten by a copy of another: every page is sound on
         // its own, and the header and sizes are as before.
         std::string ix = Bytes(t, "HAVEUSED.IX1");
         ix.replace(2 * kPage, kPage, ix.substr(1 * kPage, kPage));
         testing::WriteFile(t.dir.File("HAVEUSED.IX1"), ix);
       },
       "HAVEUSED.IX1: page 2 item 1 is out of order"},
      {[](const DbRun& t) {
         testing::WriteFile(t.dir.File("HAVEUSED.DBT"),
                            Bytes(t, "HAVEUSED.DBT") + std::string(kRecord, '\0'));
       },
       "HAVEUSED.DBT ends in a record that was never written"},
      {[](const DbRun& t) { Cut(t, "HAVEUSED.IX3", kPage * 2 + 100); },
       "HAVEUSED.IX3 ends in a partial page"},
      {[](const DbRun& t) { Cut(t, "HAVEUSED.IX1", kPage); },
       "HAVEUSED.IX1 holds no entry beside 130 stored records"},
      {[](const DbRun& t) {
         const std::string ix2 = Bytes(t, "HAVEUSED.IX2");
         testing::WriteFile(t.dir.File("HAVEUSED.IX2"), Bytes(t, "HAVEUSED.IX3"));
         testing::WriteFile(t.dir.File("HAVEUSED.IX3"), ix2);
       },
       "HAVEUSED.IX2 holds \"D1024\" for record 24, which has another key"},
      {[](const DbRun& t) {
         // 200 records more than the indexes know of.
         const std::string bytes = Bytes(t, "HAVEUSED.DBT");
         std::string more = bytes;
         for (int i = 0; i < 200; ++i) more += bytes.substr(kRecord, kRecord);
         testing::WriteFile(t.dir.File("HAVEUSED.DBT"), more);
       },
       "HAVEUSED.IX1 has 4 pages, which cannot hold one entry for each of 330 stored records"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.problem);
    DbRun t;
    BuildClosed(t);
    c.damage(t);
    // An edit within the clock step of the close could keep the times the
    // close record holds; the record is checked on its own below.
    std::filesystem::remove(t.dir.File("HAVEUSED.CLS"));
    std::string before[4];
    for (int k = 0; k < 4; ++k) before[k] = Bytes(t, kFiles[k]);
    t.host.screen().ClrScr();

    ProgramEnd end = DbRun::EndOf([&] { t.Open(); });
    EXPECT_EQ(kDamagedDatabaseCode, end.code);
    EXPECT_EQ("ferrule: the used-records database HAVEUSED is damaged: " + std::string(c.problem) +
                  "; run ferrule --repair-db HAVEUSED",
              end.message);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(before[k], Bytes(t, kFiles[k])) << kFiles[k];
    EXPECT_FALSE(testing::FileThere(t.dir.File("HAVEUSED.OPN")));

    std::string report;
    EXPECT_EQ(ToolResult::kDone, RepairUsedDatabase(t.host, "HAVEUSED", &report)) << report;
    EXPECT_NE(std::string::npos, report.find("Repair: the index files of HAVEUSED were rebuilt"))
        << report;
    EXPECT_FALSE(testing::FileThere(t.dir.File("HAVEUSED.OPN")));
    t.Open();
    EXPECT_TRUE(t.db.open);
  }
}

// A data file that claims 2^31 records, nearly all of them a hole never
// written (195 GB, sparse): the search for its last record skips the hole
// instead of reading back one record at a time, which took minutes.
TEST(RebuildIndexesTest, SparseDataFileEndIsFoundWithoutReadingItsHole) {
  DbRun t;
  BuildClosed(t);
  const std::string ix1 = Bytes(t, "HAVEUSED.IX1");
  const uint64_t claimed = (uint64_t{1} << 31) * kRecord;
  std::filesystem::resize_file(t.dir.File("HAVEUSED.DBT"), claimed);
  ASSERT_TRUE(PlaceOpenMarker(t.host, "HAVEUSED").ok());
  std::string report;
  EXPECT_EQ(ToolResult::kDone, RepairUsedDatabase(t.host, "HAVEUSED", &report)) << report;
  EXPECT_NE(std::string::npos,
            report.find("(130 stored records; " + std::to_string((int64_t{1} << 31) - 131) +
                        " records never written cut from its end)"))
      << report;
  EXPECT_EQ(131 * kRecord, std::filesystem::file_size(t.dir.File("HAVEUSED.DBT")));
  EXPECT_EQ(ix1, Bytes(t, "HAVEUSED.IX1"));
}

// The close record vouches for files as the clean close left them, and for
// nothing else: a file replaced, grown or gone, or no record at all.
TEST(CloseRecordTest, SaysWhetherTheFilesAreAsTheCleanCloseLeftThem) {
  DbRun t;
  BuildClosed(t);
  EXPECT_TRUE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  const std::string ix1 = Bytes(t, "HAVEUSED.IX1");
  testing::WriteFile(t.dir.File("COPY"), ix1);
  std::filesystem::rename(t.dir.File("COPY"), t.dir.File("HAVEUSED.IX1"));  // same bytes, new file
  EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  WriteCloseRecord(t.host, "HAVEUSED");
  EXPECT_TRUE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  testing::WriteFile(t.dir.File("HAVEUSED.DBT"), Bytes(t, "HAVEUSED.DBT") + "x");
  EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  WriteCloseRecord(t.host, "HAVEUSED");
  std::filesystem::remove(t.dir.File("HAVEUSED.IX3"));
  EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  WriteCloseRecord(t.host, "HAVEUSED");
  testing::WriteFile(t.dir.File("HAVEUSED.IX3"), "");  // one planted
  EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  std::filesystem::remove(t.dir.File("HAVEUSED.CLS"));
  EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
}

// A file put in the place of one the run has open (a copy renamed over
// it) was never checked, and the run's close never wrote it: the close
// leaves no record, and the next opening checks the files.
TEST(CloseRecordTest, AFileRenamedOverAnOpenOneIsNotVouchedFor) {
  for (const char* name : {"HAVEUSED.DBT", "HAVEUSED.IX2"}) {
    SCOPED_TRACE(name);
    DbRun t;
    BuildClosed(t);
    t.Open();
    testing::WriteFile(t.dir.File("COPY"), Bytes(t, name));
    std::filesystem::rename(t.dir.File("COPY"), t.dir.File(name));
    ProcessRecords(t, 131, 135);
    CloseUsedDatabase(t.db);
    EXPECT_FALSE(testing::FileThere(t.dir.File("HAVEUSED.CLS")));
    EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  }
}

// Damage behind the file system's back keeps place, size and times (the
// restamped record has them as they are now): the digest of the bytes
// tells any bit of any file changed. A record of the version before the
// digest vouches for nothing.
TEST(CloseRecordTest, DigestTellsBytesChangedBehindTheFileSystemsBack) {
  DbRun t;
  BuildClosed(t);
  const std::string dir = t.dir.path();
  testing::RestampCloseRecord(dir, "HAVEUSED");
  EXPECT_TRUE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  const struct {
    const char* file;
    size_t at;
  } kFlips[] = {{"HAVEUSED.DBT", 0},
                {"HAVEUSED.DBT", 60 * kRecord + 88},
                {"HAVEUSED.IX1", kPage + 1000},
                {"HAVEUSED.IX3", 2 * kPage - 1}};
  for (const auto& flip : kFlips) {
    SCOPED_TRACE(std::string(flip.file) + " byte " + std::to_string(flip.at));
    const std::string bytes = Bytes(t, flip.file);
    PatchBytes(t, flip.file, flip.at, std::string(1, static_cast<char>(bytes[flip.at] ^ 0x10)));
    testing::RestampCloseRecord(dir, "HAVEUSED");
    EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
    PatchBytes(t, flip.file, flip.at, bytes.substr(flip.at, 1));
    testing::RestampCloseRecord(dir, "HAVEUSED");
    EXPECT_TRUE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
  }
  // The record of the version before: its lines without the digests.
  const std::string now = Bytes(t, "HAVEUSED.CLS");
  std::string old = "FERRULE clean close 1\r\n";
  for (size_t at = now.find("\r\n") + 2; at < now.size();) {
    const size_t end = now.find("\r\n", at);
    std::string line = now.substr(at, end - at);
    if (line.size() > 17 && line[line.size() - 17] == ' ') line.resize(line.size() - 17);
    old += line + "\r\n";
    at = end + 2;
  }
  EXPECT_EQ(std::string::npos, old.find("FERRULE clean close 2"));
  testing::WriteFile(t.dir.File("HAVEUSED.CLS"), old);
  EXPECT_FALSE(UnchangedSinceCleanClose(t.host, "HAVEUSED"));
}

// What the structure alone cannot tell: the content check compares every
// index with the data file.
TEST(CheckUsedDatabaseTest, ContentCheckFindsWhatTheStructureHides) {
  const struct Case {
    const char* name;
    std::function<void(const DbRun&)> damage;
    const char* problem;  // nullptr: sound
  } kCases[] = {
      {"sound", [](const DbRun&) {}, nullptr},
      {"index files swapped",
       [](const DbRun& t) {
         const std::string ix2 = Bytes(t, "HAVEUSED.IX2");
         testing::WriteFile(t.dir.File("HAVEUSED.IX2"), Bytes(t, "HAVEUSED.IX3"));
         testing::WriteFile(t.dir.File("HAVEUSED.IX3"), ix2);
       },
       "PROBLEM: the entries do not match the keys of the stored records"},
      // An index is derived data: the run that needs it rebuilds it.
      {"an index file missing",
       [](const DbRun& t) { std::filesystem::remove(t.dir.File("HAVEUSED.IX1")); }, nullptr},
      // What a help file with an index count of 2 keeps: no third index file.
      {"a database of two keys",
       [](const DbRun& t) { std::filesystem::remove(t.dir.File("HAVEUSED.IX3")); }, nullptr},
      // A place no writer finished, which the list does not name.
      {"a record holding nothing off the free list",
       [](const DbRun& t) {
         testing::WriteFile(t.dir.File("HAVEUSED.DBT"),
                            Bytes(t, "HAVEUSED.DBT") + std::string(kRecord, '\0'));
       },
       "PROBLEM: 1 record holds nothing but is not on the free list"},
      {"records without entries",
       [](const DbRun& t) {
         const std::string bytes = Bytes(t, "HAVEUSED.DBT");
         testing::WriteFile(t.dir.File("HAVEUSED.DBT"), bytes + bytes.substr(kRecord, kRecord));
       },
       "PROBLEM: 130 entries for 131 stored records"},
      {"one key changed in a page",
       [](const DbRun& t) {
         std::string ix = Bytes(t, "HAVEUSED.IX1");
         ix[kPage + 5 + 9 + 2] ^= 1;  // page 1, item 1, its key's second character
         testing::WriteFile(t.dir.File("HAVEUSED.IX1"), ix);
       },
       "PROBLEM: the entries do not match the keys of the stored records"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DbRun t;
    BuildClosed(t);
    c.damage(t);
    std::string report, error_line;
    const ToolResult code = CheckUsedDatabase(t.host, "HAVEUSED", &report, &error_line);
    EXPECT_EQ(c.problem ? ToolResult::kNotDone : ToolResult::kDone, code) << report;
    if (c.problem) {
      EXPECT_NE(std::string::npos, report.find(c.problem)) << report;
    } else {
      EXPECT_NE(std::string::npos,
                report.find("  content: every entry names a stored record under its key, every "
                            "record is found\n"))
          << report;
    }
    EXPECT_EQ("", error_line);
    // And --repair-db mends every one of them.
    report.clear();
    EXPECT_EQ(ToolResult::kDone, RepairUsedDatabase(t.host, "HAVEUSED", &report)) << report;
  }
}

// A stored record whose From was lost (its length byte 0) keeps its keys:
// the check, the dump, the rebuild after a kill and --repair-db all take it
// for stored, and none takes it for a free place to clear or write over.
TEST(CheckUsedDatabaseTest, RecordWithAnEmptySourceTextIsStoredForEveryReader) {
  DbRun t;
  BuildClosed(t);
  PatchBytes(t, "HAVEUSED.DBT", 5 * kRecord + 4, std::string(1, '\0'));
  const std::string data = Bytes(t, "HAVEUSED.DBT");
  std::string ix[3];
  for (int k = 0; k < 3; ++k) ix[k] = Bytes(t, kFiles[k + 1]);

  std::string report, error_line;
  EXPECT_EQ(ToolResult::kDone, CheckUsedDatabase(t.host, "HAVEUSED", &report, &error_line))
      << report;
  EXPECT_NE(std::string::npos, report.find("  stored records: 130\n")) << report;
  std::string dump;
  std::vector<std::string> errors;
  EXPECT_EQ(ToolResult::kDone, DumpUsedDatabase(
                                   t.host, "HAVEUSED",
                                   [&](std::string_view text) {
                                     dump += text;
                                     return true;
                                   },
                                   &errors));
  EXPECT_NE(std::string::npos, dump.find("\r\n5,,id1005,VIN1005,,NAME1005\r\n")) << dump;

  // The rebuild a marker asks for, and the repair: the same indexes, the
  // record untouched.
  testing::WriteFile(t.dir.File("HAVEUSED.OPN"), "");
  report.clear();
  EXPECT_EQ(ToolResult::kDone, CheckUsedDatabase(t.host, "HAVEUSED", &report, &error_line))
      << report;
  report.clear();
  EXPECT_EQ(ToolResult::kDone, RepairUsedDatabase(t.host, "HAVEUSED", &report)) << report;
  EXPECT_TRUE(data == Bytes(t, "HAVEUSED.DBT"));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(ix[k] == Bytes(t, kFiles[k + 1])) << kFiles[k + 1];
}

TEST(CheckUsedDatabaseTest, MarkerLeftBehindIsRepairedFirst) {
  DbRun t(3, true);
  t.Open();
  ProcessRecords(t, 1, 40);
  DbRun u;
  CopyFiles(t, u);
  std::string report, error_line;
  EXPECT_EQ(ToolResult::kDone, CheckUsedDatabase(u.host, "HAVEUSED", &report, &error_line))
      << report;
  EXPECT_EQ(0u, report.find("Open marker HAVEUSED.OPN: a run ended without closing the database; "
                            "its index files are rebuilt first\n"
                            "Repair: the index files of HAVEUSED were rebuilt from its data file "
                            "(40 stored records)\n"))
      << report;
  EXPECT_EQ(
      "ferrule: HAVEUSED.OPN was left behind by a run that did not end; the index files were "
      "rebuilt",
      error_line);
  EXPECT_FALSE(testing::FileThere(u.dir.File("HAVEUSED.OPN")));
}

TEST(OpenMarkerTest, IsThereExactlyWhileTheDatabaseIsOpen) {
  DbRun t;
  EXPECT_FALSE(OpenMarkerThere(t.host, "HAVEUSED"));
  t.Open();
  EXPECT_TRUE(OpenMarkerThere(t.host, "HAVEUSED"));
  CloseUsedDatabase(t.db);
  EXPECT_FALSE(OpenMarkerThere(t.host, "HAVEUSED"));
  // A database that cannot be opened leaves no marker either.
  WritableSettings(t.run).opts.database_path = "MISSING\\HAVEUSED";
  EXPECT_EQ(99, DbRun::EndOf([&] { t.Open(); }).code);
  std::filesystem::create_directory(t.dir.File("FOLDER.DBT"));
  WritableSettings(t.run).opts.database_path = "FOLDER";
  EXPECT_EQ(99, DbRun::EndOf([&] { t.Open(); }).code);
  EXPECT_FALSE(OpenMarkerThere(t.host, "FOLDER"));
  // No run writes to a database it cannot mark as open.
  std::filesystem::create_directory(t.dir.File("NOMARK.OPN"));
  WritableSettings(t.run).opts.database_path = "NOMARK";
  const ProgramEnd end = DbRun::EndOf([&] { t.Open(); });
  EXPECT_EQ(99, end.code);
  EXPECT_EQ("ferrule: cannot create NOMARK.OPN: access denied", end.message);
  EXPECT_FALSE(t.db.open);
}

}  // namespace
}  // namespace ferrule
