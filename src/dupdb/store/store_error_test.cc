/*
 * Checks what the keyed store reports when it fails: the status texts, the routine names kept for
 * the report, and the Fault that ends the run. The fault tests provoke a failure (a wrong record
 * size, a patched page link, an impossible allocation), pass the failing call to FatalEnd and
 * compare the fields of the Fault it returns. They also check that the store wrote no error file
 * itself.
 */
#include "dupdb/store/store_error.h"

#include <gtest/gtest.h>

#include "support/store_test_support.h"

namespace ferrule::testing {
namespace {

// The last row takes codes from the gaps and edges of the table: 7 lies between 6 and 8, and 1009
// is just past 1008. A new status with one of these numbers needs its row changed here.
TEST(StoreErrorTest, StatusTextsAreTheSystemsOwn) {
  struct Case {
    int code;
    const char* text;
    // clang-format off
  } cases[] = {
      {1, "Invalid DOS function code"}, {2, "File not found"}, {3, "Path not found"},
      {4, "Too many open files"}, {5, "File access denied"}, {6, "Invalid file handle"},
      {8, "Not enough memory"}, {12, "Invalid file access code"}, {15, "Invalid drive number"},
      {16, "Cannot remove current directory"}, {17, "Cannot rename across drives"},
      {100, "Disk read error"}, {101, "Disk write error"}, {102, "File not assigned"},
      {103, "File not open"}, {104, "File not open for input"},
      {105, "File not open for output"}, {106, "Invalid numeric format"},
      {200, "Division by zero"}, {201, "Range check error"}, {202, "Stack overflow error"},
      {203, "Heap overflow error"}, {204, "Invalid pointer operation"},
      {1000, "Record size is greater than MaxDataRecSize"}, {1001, "Record size is too small"},
      {1002, "Key length is greater than MaxKeyLen"},
      {1003, "Data File created with different record size"},
      {1004, "Index File created with different key or page size"},
      {1005, "Not enough memory for page stack"}, {1006, "Index File damaged"},
      {1007, "Data File damaged"}, {1008, "Record number out of range"},
      {0, "Unknown Error"}, {7, "Unknown Error"}, {99, "Unknown Error"}, {1009, "Unknown Error"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(StatusText(c.code), c.text) << c.code;
}

TEST(StoreErrorTest, RoutineNamesKeepTheOuterCall) {
  // Inside ferrule::testing the name testing finds this namespace, not GoogleTest's, so TempDir is
  // the support class and not gtest's function.
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  Store store(host);
  EnterRoutine(store, "FindKey");
  EnterRoutine(store, "NextKey");
  EnterRoutine(store, "GetRec");
  // Three calls deep, outer keeps the first name and inner has the latest; the NextKey between
  // them shows in neither.
  EXPECT_EQ(store.routine.outer, "FindKey");
  EXPECT_EQ(store.routine.inner, "GetRec");
  LeaveRoutine(store);
  LeaveRoutine(store);
  LeaveRoutine(store);
  EXPECT_EQ(store.routine.depth, 0);
}

// The store raises its fault and shows nothing: no tone, no box, no key
// wait, no error file (the driver's ShowFault does those).
void ExpectNothingShown(StoreFixture& f) {
  EXPECT_TRUE(f.host.signals.empty());
  EXPECT_TRUE(f.host.questions.empty());
  EXPECT_FALSE(FileThere(f.dir.File("KSTORE.ERR")));
  EXPECT_EQ(f.host.screen().RowBytes(18), std::string(80, ' '));
}

TEST(StoreErrorTest, MismatchedDataFileFaultNamesFileAndOperation) {
  StoreFixture f;
  DataFileHandle data;
  MakeDataFile(f.store, data, "USED.DBT", 50);
  int32_t n = 0;
  // Record 0 and this one make 100 bytes, so 91 can be read and the fault is the size mismatch
  // (1003), not a short read (100).
  AddRec(f.store, data, n, std::vector<uint8_t>(50));  // long enough for a 91-byte header
  CloseDataFile(f.store, data);
  const Fault fault = FatalEnd([&] { OpenDataFile(f.store, data, "USED.DBT", 91); });

  EXPECT_EQ(fault.report, FaultReport::kKeyedStore);
  EXPECT_EQ(fault.code, kAbnormalEndCode);
  EXPECT_EQ(fault.message,
            "ferrule: keyed store error 1003: Data File created with different record size "
            "(file USED.DBT, record 0) in OpenFile");
  EXPECT_EQ(fault.number, 1003);
  EXPECT_EQ(fault.text, ": Data File created with different record size");
  EXPECT_EQ(fault.file, "USED.DBT");
  EXPECT_EQ(fault.error_file, CrLf({"", "Error 1003: Data File created with different record size",
                                    "", "File: USED.DBT", "Record: 0", "",
                                    "Error occured in procedure/function OpenFile"}));
  ExpectNothingShown(f);
  // The report stays made: an operation that clears StoreOk afterwards
  // (a file that cannot be opened) does not make the store usable again.
  EXPECT_TRUE(StoreFailed(f.store));
  OpenDataFile(f.store, data, "MISSING.DBT", 91);
  EXPECT_FALSE(StoreOk(f.store));
  EXPECT_TRUE(StoreFailed(f.store));
}

TEST(StoreErrorTest, PageBeyondTheEndDuringFindKeyNamesGetRecAndFindKey) {
  StoreFixture f;
  IndexFileHandle index;
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  std::vector<std::string> keys;
  // With 65 keys the tree has more than one page level, so a search must follow a link that the
  // patch can break.
  for (int i = 1; i <= 65; ++i) keys.push_back(NumberKey(i));
  AddKeys(f.store, index, keys);
  CloseIndex(f.store, index);
  // The root is page 3; its item 1 leads to page 2. Make that page 99.
  PatchFile(f.dir.File("USED.IX1"), 3 * 1861 + 5 + 4, Int32Bytes(99));
  // The link was changed while the index was closed. Opening does not follow it; the search below
  // does.
  OpenIndex(f.store, index, "USED.IX1", 20, true);
  int32_t record = 0;
  std::string key = NumberKey(50);
  // The way to key 50 leads through the patched link, so the search asks for page 99, past the end
  // of the file.
  const Fault fault = FatalEnd([&] { FindKey(f.store, index, record, key); });

  EXPECT_EQ(fault.code, kAbnormalEndCode);
  EXPECT_EQ(fault.number, 100);
  EXPECT_EQ(fault.text, ": Disk read error");
  EXPECT_EQ(fault.file, "USED.IX1");
  // GetRec failed inside FindKey, so the report names both; the mismatch test names OpenFile alone
  // and lacks the last line.
  EXPECT_EQ(fault.error_file, CrLf({"", "Error 100: Disk read error", "", "File: USED.IX1",
                                    "Record: 99", "", "Error occured in procedure/function GetRec",
                                    "As a result from a call to FindKey"}));
  EXPECT_EQ(fault.message,
            "ferrule: keyed store error 100: Disk read error (file USED.IX1, record 99) in GetRec "
            "called from FindKey");
  ExpectNothingShown(f);
}

TEST(StoreErrorTest, NoMemoryForThePageStackFaultsWithoutAFile) {
  TempDir dir;
  ScriptedHost host(dir.path());
  // The constructor itself fails, before a file or routine is known: the file name stays empty and
  // the last report line ends without a routine name.
  const Fault fault = FatalEnd([&] { Store store(host, SIZE_MAX); });
  EXPECT_EQ(fault.code, kAbnormalEndCode);
  EXPECT_EQ(fault.message, "ferrule: keyed store error 1005: Not enough memory for page stack");
  EXPECT_EQ(fault.file, "");
  EXPECT_EQ(fault.error_file, CrLf({"", "Error 1005: Not enough memory for page stack", "", "",
                                    "Error occured in procedure/function "}));
  EXPECT_FALSE(FileThere(dir.File("KSTORE.ERR")));
}

}  // namespace
}  // namespace ferrule::testing
