#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "dupdb/store/store.h"
#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

// The largest size allowed: the limits test below has 92 refused with status 1000.
constexpr int kSize = 91;

// Bytes 0 to 3 are zero, where a free record keeps its link. The 87 bytes after them hold the
// fill, so a stored record is never mistaken for a cleared one by the check in TakeRecordNumber.
std::vector<uint8_t> Record(char fill) {
  std::vector<uint8_t> r(kSize, static_cast<uint8_t>(fill));
  r[0] = r[1] = r[2] = r[3] = 0;
  return r;
}

// The handle is declared after the fixture and so destroyed before it, which lets a file still
// open go before the host it came from.
struct DataFileTest : ::testing::Test {
  StoreFixture f;
  DataFileHandle data;
  std::string Name() const { return "USED.DBT"; }
};

TEST_F(DataFileTest, NewFileHoldsOnlyItsHeader) {
  MakeDataFile(f.store, data, Name(), kSize);
  ASSERT_TRUE(StoreOk(f.store));
  EXPECT_EQ(data.record_count, 1);
  std::string bytes = f.Bytes(Name());
  ASSERT_EQ(bytes.size(), 91u);
  EXPECT_EQ(Le32(bytes, 0), -1);
  EXPECT_EQ(Le32(bytes, 4), 0);
  EXPECT_EQ(Le32(bytes, 8), 0);
  EXPECT_EQ(Le16(bytes, 12), 91);
  EXPECT_EQ(bytes.substr(14), std::string(77, '\0'));
}

TEST_F(DataFileTest, AddedRecordsAreNumberedFromOneAndWrittenAtOnce) {
  MakeDataFile(f.store, data, Name(), kSize);
  int32_t first = 0, second = 0;
  AddRec(f.store, data, first, Record('A'));
  AddRec(f.store, data, second, Record('B'));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(data.record_count, 3);
  std::string bytes = f.Bytes(Name());  // before CloseFile
  // The whole 273 bytes are there before the close, so this fixture's host must not let AddRec
  // gather records.
  ASSERT_EQ(bytes.size(), 3u * 91);
  EXPECT_EQ(bytes.substr(91, 91), std::string(4, '\0') + std::string(87, 'A'));
  EXPECT_EQ(bytes.substr(182, 91), std::string(4, '\0') + std::string(87, 'B'));

  std::vector<uint8_t> back(kSize);
  GetRec(f.store, data, 1, back);
  EXPECT_EQ(back, Record('A'));
  PutRec(f.store, data, 1, Record('C'));
  GetRec(f.store, data, 1, back);
  EXPECT_EQ(back, Record('C'));
  CloseDataFile(f.store, data);
  EXPECT_FALSE(data.file);
}

// Record i of the read-ahead tests: its number in bytes 4-5.
std::vector<uint8_t> Numbered(int i) {
  // The fill letter repeats every 26 records, so the number is needed to tell record 1 from record
  // 27. Record 300 has 44 in byte 4 and 1 in byte 5.
  std::vector<uint8_t> r = Record(static_cast<char>('A' + i % 26));
  r[4] = static_cast<uint8_t>(i & 0xFF);
  r[5] = static_cast<uint8_t>(i >> 8);
  return r;
}

struct ReadAheadTest : DataFileTest {
  static constexpr int kRecords = 300;
  // Closing and reopening gives a fresh handle whose last read is record 0, the header, so a
  // lookup of record 1 already counts as going forward. The log is cleared last to leave the
  // header's read out of the counts.
  void SetUp() override {
    MakeDataFile(f.store, data, Name(), kSize);
    int32_t n = 0;
    for (int i = 1; i <= kRecords; ++i) AddRec(f.store, data, n, Numbered(i));
    CloseDataFile(f.store, data);
    OpenDataFile(f.store, data, Name(), kSize);
    f.logged.ClearLog();
  }
  // Gives the record at which each logged read began; a block of many records appears once.
  std::vector<int64_t> Reads() const { return f.logged.Records(Name(), false, kSize); }
  std::vector<uint8_t> Get(int32_t n) {
    std::vector<uint8_t> r(kSize);
    GetRec(f.store, data, n, r);
    return r;
  }
};

TEST_F(ReadAheadTest, ForwardLookupsReadBlocksAndJumpsReadOneRecord) {
  for (int i = 1; i <= kRecords; i += 2) ASSERT_EQ(Get(i), Numbered(i)) << i;
  // Record 1 follows the header, so 256 records are read, 1 to 256. Record 257 is not among them
  // but lies 2 beyond 255, and the second block takes the 44 records left, 257 to 300.
  EXPECT_EQ(Reads(), (std::vector<int64_t>{1, 257}));
  f.logged.ClearLog();
  // Backward, then far forward: one record each, no block.
  EXPECT_EQ(Get(7), Numbered(7));
  // 200 lies 193 beyond record 7, more than the reach of 64, so no block is begun.
  EXPECT_EQ(Get(200), Numbered(200));
  EXPECT_EQ(Reads(), (std::vector<int64_t>{7, 200}));
  for (const Transfer& t : f.logged.log) EXPECT_EQ(t.size, 91u);
}

TEST_F(ReadAheadTest, WrittenRecordsReadBackAsWritten) {
  EXPECT_EQ(Get(1), Numbered(1));  // 1 to 256 are held now
  // Record 3 is in the held block, so PutRec has to change that copy as well as the file;
  // otherwise the next lookup would return the old bytes.
  PutRec(f.store, data, 3, Record('Z'));
  EXPECT_EQ(Get(3), Record('Z'));
  // A short record is padded to 91 bytes both in the file and in the held block; only the block's
  // copy is read back here.
  PutRec(f.store, data, 4, std::vector<uint8_t>(10, 'Y'));  // the rest zero
  std::vector<uint8_t> short_one(10, 'Y');
  short_one.resize(kSize, 0);
  EXPECT_EQ(Get(4), short_one);
  int32_t n = 0;
  AddRec(f.store, data, n, Record('X'));
  EXPECT_EQ(n, kRecords + 1);
  // Record 301 is outside the held block and 297 beyond record 4, the last one read, so this
  // lookup goes to the file.
  EXPECT_EQ(Get(n), Record('X'));
  CloseDataFile(f.store, data);
  const std::string bytes = f.Bytes(Name());
  EXPECT_EQ(bytes.substr(3 * 91, 91), std::string(4, '\0') + std::string(87, 'Z'));
}

TEST_F(ReadAheadTest, BlockThatCannotBeReadFallsBackToTheRecord) {
  f.logged.fail = [](const Transfer& t) { return !t.write && t.size > 91 ? 30 : 0; };
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Get(i), Numbered(i)) << i;
  f.logged.fail = [](const Transfer& t) { return t.write ? 0 : 30; };
  ProgramEnd end = FatalEnd([&] { Get(6); });
  EXPECT_EQ(f.store.status.code(), 30);
  EXPECT_NE(end.message.find("record 6"), std::string::npos) << end.message;
}

// Records come from a map of the file where the host has maps (`mapped`),
// else from the file: either way the bytes written, and at a file cut
// behind the program's back the same report.
struct MappedReadTest : ::testing::TestWithParam<bool> {
  static constexpr int kRecords = 2000;  // past the least size worth a map
  StoreFixture f{kMinPageStack, GetParam()};
  DataFileHandle data;
  void SetUp() override {
    MakeDataFile(f.store, data, "USED.DBT", kSize);
    int32_t n = 0;
    for (int i = 1; i <= kRecords; ++i) AddRec(f.store, data, n, Numbered(i));
    CloseDataFile(f.store, data);
    OpenDataFile(f.store, data, "USED.DBT", kSize);
  }
  std::vector<uint8_t> Get(int32_t n) {
    std::vector<uint8_t> r(kSize);
    GetRec(f.store, data, n, r);
    return r;
  }
};

// Backward, each record alone, and forward, as a block is read ahead; then
// records written and appended after the map was made, which it shows or
// reads from the file.
TEST_P(MappedReadTest, RecordsReadAreTheBytesWritten) {
  for (int i = kRecords; i >= 1; i -= 7) ASSERT_EQ(Get(i), Numbered(i)) << i;
  for (int i = 1; i <= kRecords; i += 3) ASSERT_EQ(Get(i), Numbered(i)) << i;
  EXPECT_EQ(GetParam(), data.map != nullptr);
  PutRec(f.store, data, 1500, Record('Z'));
  EXPECT_EQ(Get(1500), Record('Z'));
  int32_t n = 0;
  for (int i = kRecords + 1; i <= 2 * kRecords; ++i) AddRec(f.store, data, n, Numbered(i));
  for (int i = 2 * kRecords; i >= 1; i -= 5)
    ASSERT_EQ(Get(i), i == 1500 ? Record('Z') : Numbered(i)) << i;
  if (GetParam()) {
    EXPECT_GT(data.map->size(), static_cast<uint64_t>(kRecords + 1) * kSize);
  }
  CloseDataFile(f.store, data);
}

// Cut to 1,000 records while open: a record before the cut still reads as
// written, one past it is the read's 100, never SIGBUS.
TEST_P(MappedReadTest, FileCutBehindTheProgramsBackIsReadNothing) {
  ASSERT_EQ(Get(1800), Numbered(1800));
  ASSERT_EQ(GetParam(), data.map != nullptr);
  std::filesystem::resize_file(f.dir.File("USED.DBT"), 1001 * kSize);
  EXPECT_EQ(Get(900), Numbered(900));
  const ProgramEnd end = FatalEnd([&] { Get(1700); });
  EXPECT_EQ(f.store.status.code(), 100);
  EXPECT_NE(end.message.find("record 1700"), std::string::npos) << end.message;
  LeaveDataFile(f.store, data);
}

std::string MapName(const ::testing::TestParamInfo<bool>& param) {
  return param.param ? "Mapped" : "Unmapped";
}
INSTANTIATE_TEST_SUITE_P(Read, MappedReadTest, ::testing::Bool(), MapName);

TEST_F(DataFileTest, ReopenedFileCountsItsRecords) {
  MakeDataFile(f.store, data, Name(), kSize);
  int32_t n = 0;
  for (char c : std::string("ABC")) AddRec(f.store, data, n, Record(c));
  CloseDataFile(f.store, data);
  OpenDataFile(f.store, data, Name(), kSize);
  ASSERT_TRUE(StoreOk(f.store));
  EXPECT_EQ(f.store.status.code(), 0);
  EXPECT_EQ(data.record_count, 4);
  EXPECT_EQ(data.free_list_head, -1);
  AddRec(f.store, data, n, Record('D'));
  EXPECT_EQ(n, 4);
}

TEST_F(DataFileTest, PartialRecordAtTheEndIsOverwrittenByTheNextAppend) {
  MakeDataFile(f.store, data, Name(), kSize);
  int32_t n = 0;
  AddRec(f.store, data, n, Record('A'));
  CloseDataFile(f.store, data);
  PatchFile(f.dir.File(Name()), 182, std::string(40, 'Z'));  // 40 bytes of record 2
  OpenDataFile(f.store, data, Name(), kSize);
  // 222 bytes hold two whole records; the 40 left over are not counted, so the next append gets
  // number 2 and starts at byte 182, over the fragment.
  EXPECT_EQ(data.record_count, 2);
  AddRec(f.store, data, n, Record('B'));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(f.Bytes(Name()).substr(182), std::string(4, '\0') + std::string(87, 'B'));
}

TEST_F(DataFileTest, FileThatCannotBeOpenedOnlyClearsStoreOk) {
  OpenDataFile(f.store, data, "MISSING.DBT", kSize);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_FALSE(StoreFailed(f.store));
  EXPECT_EQ(f.store.status.code(), 2);
  // The open's own result: the host's errno and the file it was opening.
  EXPECT_EQ(f.store.status.host_errno(), ENOENT);
  EXPECT_NE(f.store.status.context().find("MISSING.DBT"), std::string::npos)
      << f.store.status.context();
  MakeDataFile(f.store, data, "NODIR\\USED.DBT", kSize);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_EQ(f.store.status.code(), 0);
  EXPECT_TRUE(f.host.signals.empty());
  EXPECT_FALSE(FileThere(f.dir.File("KSTORE.ERR")));
}

TEST_F(DataFileTest, OverlongNameIsRefusedNotCut) {
  const std::string longer(67, 'A');
  MakeDataFile(f.store, data, longer, kSize);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_FALSE(FileThere(f.dir.File(std::string(66, 'A'))));
  OpenDataFile(f.store, data, longer, kSize);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_EQ(f.store.status.code(), 3);
  MakeDataFile(f.store, data, std::string(66, 'A'), kSize);
  EXPECT_TRUE(StoreOk(f.store));
}

TEST_F(DataFileTest, RecordSizesOutsideTheLimitsAreFatal) {
  struct Case {
    bool make;
    int size;
    int status;
  } cases[] = {
      {true, 92, 1000}, {true, 13, 1001}, {false, 92, 1000}, {false, 13, 1001}, {true, -1, 1001}};
  for (const Case& c : cases) {
    StoreFixture g;
    if (!c.make) WriteFile(g.dir.File(Name()), std::string(200, '\0'));
    ProgramEnd end = FatalEnd([&] {
      if (c.make)
        MakeDataFile(g.store, data, Name(), c.size);
      else
        OpenDataFile(g.store, data, Name(), c.size);
    });
    EXPECT_EQ(end.code, kAbnormalEndCode) << c.size;
    EXPECT_EQ(g.store.status.code(), c.status) << c.size;
  }
}

TEST_F(DataFileTest, FileShorterThanOneRecordFailsReadingTheHeader) {
  WriteFile(f.dir.File(Name()), std::string(50, '\0'));
  ProgramEnd end = FatalEnd([&] { OpenDataFile(f.store, data, Name(), kSize); });
  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(f.store.status.code(), 100);
}

TEST_F(DataFileTest, RecordsThatCannotExistAreFatal) {
  MakeDataFile(f.store, data, Name(), kSize);
  std::vector<uint8_t> buf(kSize);
  FatalEnd([&] { GetRec(f.store, data, 1, buf); });
  EXPECT_EQ(f.store.status.code(), 100);

  StoreFixture g;
  MakeDataFile(g.store, data, Name(), kSize);
  FatalEnd([&] { GetRec(g.store, data, -1, buf); });
  EXPECT_EQ(g.store.status.code(), 1008);
}

TEST_F(DataFileTest, FailedWriteIsFatalWithItsCode) {
  MakeDataFile(f.store, data, Name(), kSize);
  f.logged.fail = [](const Transfer& t) { return t.write ? 101 : 0; };
  int32_t n = 0;
  ProgramEnd end = FatalEnd([&] { AddRec(f.store, data, n, Record('A')); });
  EXPECT_EQ(end.code, 101);  // a full disk ends as every other full disk does
  EXPECT_EQ(f.store.status.code(), 101);
  EXPECT_NE(end.message.find("record 1"), std::string::npos) << end.message;
}

// A free list written by another program: records 2 and then 1 are free.
TEST_F(DataFileTest, AddRecTakesTheFreeListHead) {
  MakeDataFile(f.store, data, Name(), kSize);
  int32_t n = 0;
  AddRec(f.store, data, n, Record('A'));
  AddRec(f.store, data, n, Record('B'));
  CloseDataFile(f.store, data);
  const std::string path = f.dir.File(Name());
  // The header names record 2 as head with two free; record 2 links to 1, and record 1 ends the
  // list with -1. Both are zero after the link, as a free record must be to be taken.
  PatchFile(path, 0, Int32Bytes(2) + Int32Bytes(2));
  PatchFile(path, 2 * 91, Int32Bytes(1) + std::string(87, '\0'));
  PatchFile(path, 1 * 91, Int32Bytes(-1) + std::string(87, '\0'));

  OpenDataFile(f.store, data, Name(), kSize);
  AddRec(f.store, data, n, Record('C'));
  EXPECT_EQ(n, 2);
  AddRec(f.store, data, n, Record('D'));
  EXPECT_EQ(n, 1);
  AddRec(f.store, data, n, Record('E'));
  // The list is used up, so the number comes from the end of the file again.
  EXPECT_EQ(n, 3);
  CloseDataFile(f.store, data);
  std::string bytes = f.Bytes(Name());
  EXPECT_EQ(Le32(bytes, 0), -1);
  EXPECT_EQ(Le32(bytes, 4), 0);
}

// A head that names a stored record (an edited header, or a run killed
// while it filled freed places): the record is never written over.
TEST_F(DataFileTest, FreeListHeadOnAStoredRecordIsDamageAndOverwritesNothing) {
  MakeDataFile(f.store, data, Name(), kSize);
  int32_t n = 0;
  AddRec(f.store, data, n, Record('A'));
  CloseDataFile(f.store, data);
  PatchFile(f.dir.File(Name()), 0, Int32Bytes(1) + Int32Bytes(1));
  const std::string before = f.Bytes(Name());
  OpenDataFile(f.store, data, Name(), kSize);
  ProgramEnd end = FatalEnd([&] { AddRec(f.store, data, n, Record('B')); });
  EXPECT_EQ(f.store.status.code(), 1007);
  EXPECT_EQ(before, f.Bytes(Name()));
}

TEST_F(DataFileTest, FreeListHeadOnTheHeaderIsDamage) {
  MakeDataFile(f.store, data, Name(), kSize);
  CloseDataFile(f.store, data);
  PatchFile(f.dir.File(Name()), 0, Int32Bytes(0) + Int32Bytes(1));
  OpenDataFile(f.store, data, Name(), kSize);
  int32_t n = 0;
  ProgramEnd end = FatalEnd([&] { AddRec(f.store, data, n, Record('A')); });
  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(f.store.status.code(), 1007);
  EXPECT_EQ(f.Bytes(Name()).size(), 91u) << "the header must not be overwritten";
}

// Records appended through a host that sets disk room aside are gathered:
// the file holds fewer than were added until the close, yet each reads back
// (and is written over) as if written, and the closed file is byte for
// byte that of records written one by one.
TEST(GatheredAppendTest, GatheredRecordsReadAsWrittenAndReachTheFileAtTheClose) {
  std::string files[2];
  for (const bool gathered : {false, true}) {
    StoreFixture f(kMinPageStack, gathered);
    DataFileHandle data;
    MakeDataFile(f.store, data, "USED.DBT", kSize);
    int32_t n = 0;
    for (int i = 1; i <= 1000; ++i) AddRec(f.store, data, n, Numbered(i));
    // A gathering holds 360 records (32760 of 32768 bytes), so two are written during the loop and
    // records 721 to 1000 are still in memory.
    EXPECT_EQ(gathered, f.Bytes("USED.DBT").size() < 1001u * kSize);
    std::vector<uint8_t> r(kSize);
    GetRec(f.store, data, 999, r);
    EXPECT_EQ(Numbered(999), r);
    // Record 1000 is still gathered, so PutRec writes the gathering out first; written later, it
    // would put the old bytes back over the new ones.
    PutRec(f.store, data, 1000, Record('Z'));
    GetRec(f.store, data, 1000, r);
    EXPECT_EQ(Record('Z'), r);
    // Starts a new gathering that only the close writes out.
    AddRec(f.store, data, n, Numbered(1001));
    CloseDataFile(f.store, data);
    files[gathered] = f.Bytes("USED.DBT");
  }
  // The header and 1001 records.
  EXPECT_EQ(1002u * kSize, files[0].size());
  EXPECT_EQ(files[0], files[1]);
}

// After the fatal report (an index write that met a full disk), the record
// whose keys were not added is taken back and the records before it stay:
// still gathered, written at once, or in a place of the free list.
TEST(GatheredAppendTest, AfterAFailureTheRecordTakenBackIsNotStoredAndTheOthersAre) {
  for (const bool gathered : {false, true}) {
    SCOPED_TRACE(gathered ? "gathered" : "written at once");
    StoreFixture f(kMinPageStack, gathered);
    DataFileHandle data;
    MakeDataFile(f.store, data, "USED.DBT", kSize);
    int32_t n = 0;
    for (int i = 1; i <= 10; ++i) AddRec(f.store, data, n, Numbered(i));
    f.store.state = StoreState::kFailed;
    TakeBackRecord(data, n);
    LeaveDataFile(f.store, data);
    EXPECT_FALSE(data.file);
    const std::string bytes = f.Bytes("USED.DBT");
    ASSERT_EQ(10u * kSize, bytes.size());
    for (int i = 1; i <= 9; ++i) {
      const std::vector<uint8_t> r = Numbered(i);
      EXPECT_EQ(std::string(r.begin(), r.end()),
                bytes.substr(static_cast<size_t>(i) * kSize, kSize));
    }
  }
  // From the free list (2, then 1): record 2 is free again, at the head.
  StoreFixture f;
  DataFileHandle data;
  MakeDataFile(f.store, data, "USED.DBT", kSize);
  int32_t n = 0;
  AddRec(f.store, data, n, Record('A'));
  AddRec(f.store, data, n, Record('B'));
  CloseDataFile(f.store, data);
  const std::string path = f.dir.File("USED.DBT");
  PatchFile(path, 0, Int32Bytes(2) + Int32Bytes(2));
  PatchFile(path, 2 * 91, Int32Bytes(1) + std::string(87, '\0'));
  PatchFile(path, 1 * 91, Int32Bytes(-1) + std::string(87, '\0'));
  const std::string before = f.Bytes("USED.DBT");
  OpenDataFile(f.store, data, "USED.DBT", kSize);
  AddRec(f.store, data, n, Record('C'));
  ASSERT_EQ(2, n);
  f.store.state = StoreState::kFailed;
  TakeBackRecord(data, n);
  EXPECT_EQ(2, data.free_list_head);
  EXPECT_EQ(2, data.free_count);
  LeaveDataFile(f.store, data);
  EXPECT_EQ(before, f.Bytes("USED.DBT"));
}

// A disk so nearly full that no room can be set aside: each record is
// written as it is added, and the disk's end comes at the record it cannot
// take, the records before it whole in the file.
TEST(GatheredAppendTest, WithoutRoomSetAsideTheFullDiskEndsAtItsRecord) {
  struct NearlyFull : ForwardingPlatform {
    using ForwardingPlatform::ForwardingPlatform;
    struct File : ForwardingFile {
      File(std::unique_ptr<HostFile> inner, uint64_t* room)
          : ForwardingFile(std::move(inner)), room_(room) {}
      Status Reserve(uint64_t, uint64_t) override { return Status(101); }
      Status WriteAt(uint64_t offset, const void* buf, size_t n) override {
        if (n > *room_) return Status(101);
        *room_ -= n;
        return inner().WriteAt(offset, buf, n);
      }
      uint64_t* room_;
    };
    Status OpenFile(std::string_view name, OpenMode mode,
                    std::unique_ptr<HostFile>* file) override {
      Status err = inner().OpenFile(name, mode, file);
      if (err.ok()) *file = std::make_unique<File>(std::move(*file), &room);
      return err;
    }
    uint64_t room = 11 * kSize;  // the header and ten records
  };
  TempDir dir;
  ScriptedHost host(dir.path());
  NearlyFull disk(host);
  Store store(disk);
  DataFileHandle data;
  MakeDataFile(store, data, "USED.DBT", kSize);
  int32_t n = 0;
  for (int i = 1; i <= 10; ++i) {
    AddRec(store, data, n, Numbered(i));
    EXPECT_EQ(static_cast<size_t>(i + 1) * kSize, ReadFile(dir.File("USED.DBT")).size());
  }
  const ProgramEnd end = FatalEnd([&] { AddRec(store, data, n, Numbered(11)); });
  EXPECT_EQ(101, end.code);
  EXPECT_NE(end.message.find("record 11"), std::string::npos) << end.message;
}

}  // namespace
}  // namespace ferrule::testing
