#include "dupdb/store/store_error.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dupdb/store/store_test_support.h"

namespace ferrule::testing {
namespace {

// The frame's top edge with the title, as code page 437 bytes of row 18.
std::string TopEdge() {
  std::string row(80, ' ');
  row[4] = static_cast<char>(201);
  for (int c = 5; c < 74; ++c) row[c] = static_cast<char>(205);
  row[74] = static_cast<char>(187);
  const std::string title = " Keyed Store Error ";
  row.replace(28, title.size(), title);
  return row;
}

std::string BottomEdge() {
  std::string row(80, ' ');
  row[4] = static_cast<char>(200);
  for (int c = 5; c < 74; ++c) row[c] = static_cast<char>(205);
  row[74] = static_cast<char>(188);
  return row;
}

// Row of the inner area: the side edges, `text` from screen column `col`.
std::string InnerRow(int col, std::string_view text) {
  std::string row(80, ' ');
  row[4] = row[74] = static_cast<char>(186);
  row.replace(col - 1, text.size(), text);
  return row;
}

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
  ScriptedHost host;
  Store store(host);
  EnterRoutine(store, "FindKey");
  EnterRoutine(store, "NextKey");
  EnterRoutine(store, "GetRec");
  EXPECT_EQ(store.routine.outer, "FindKey");
  EXPECT_EQ(store.routine.inner, "GetRec");
  LeaveRoutine(store);
  LeaveRoutine(store);
  LeaveRoutine(store);
  EXPECT_EQ(store.routine.depth, 0);
}

TEST(StoreErrorTest, MismatchedDataFileReportNamesFileAndOperation) {
  StoreFixture f;
  f.host.now = DateTime{2024, 12, 31, 23, 59, 7};
  DataFileHandle data;
  MakeDataFile(f.store, data, "USED.DBT", 50);
  int32_t n = 0;
  AddRec(f.store, data, n, std::vector<uint8_t>(50));  // long enough for a 91-byte header
  CloseDataFile(f.store, data);
  ProgramEnd end = FatalEnd([&] { OpenDataFile(f.store, data, "USED.DBT", 91); });

  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(end.message,
            "ferrule: keyed store error 1003: Data File created with different record size "
            "(file USED.DBT, record 0) in OpenFile");
  EXPECT_EQ(f.Bytes("KSTORE.ERR"),
            CrLf({"Keyed Store Fatal Error generated at  23:59:7 12/31/2024", "",
                  "Error 1003: Data File created with different record size", "", "File: USED.DBT",
                  "Record: 0", "", "Error occured in procedure/function OpenFile"}));
  ASSERT_EQ(f.host.signals.size(), 1u);
  ASSERT_EQ(f.host.signals[0].size(), 1u);
  EXPECT_EQ(f.host.signals[0][0].hz, 220);
  EXPECT_EQ(f.host.signals[0][0].ms, 200);
  EXPECT_EQ(f.host.questions, std::vector<std::string>{"Keyed Store Error"});

  const Screen& s = f.host.screen();
  EXPECT_EQ(s.RowBytes(18), TopEdge());
  EXPECT_EQ(s.RowBytes(19), InnerRow(5, ""));
  EXPECT_EQ(s.RowBytes(20), InnerRow(8, "1003: Data File created with different record size"));
  EXPECT_EQ(s.RowBytes(21), InnerRow(5, ""));
  EXPECT_EQ(s.RowBytes(22), InnerRow(22, "See KSTORE.ERR for more information"));
  EXPECT_EQ(s.RowBytes(23), BottomEdge());
  EXPECT_EQ(s.At(5, 18).attr, 15);
  EXPECT_EQ(s.At(40, 21).attr, 15);
  // Afterwards: the whole screen, row 24, low intensity.
  EXPECT_EQ(s.WindowTop(), 1);
  EXPECT_EQ(s.WindowRight(), 80);
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 24);
  EXPECT_EQ(s.TextAttr(), 7);
}

TEST(StoreErrorTest, PageBeyondTheEndDuringFindKeyNamesGetRecAndFindKey) {
  StoreFixture f;
  IndexFileHandle index;
  MakeIndex(f.store, index, "USED.IX1", 20, true);
  std::vector<std::string> keys;
  for (int i = 1; i <= 65; ++i) keys.push_back(NumberKey(i));
  AddKeys(f.store, index, keys);
  CloseIndex(f.store, index);
  // The root is page 3; its item 1 leads to page 2. Make that page 99.
  PatchFile(f.dir.File("USED.IX1"), 3 * 1861 + 5 + 4, Int32Bytes(99));
  OpenIndex(f.store, index, "USED.IX1", 20, true);
  int32_t record = 0;
  std::string key = NumberKey(50);
  ProgramEnd end = FatalEnd([&] { FindKey(f.store, index, record, key); });

  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(
      f.Bytes("KSTORE.ERR"),
      CrLf({"Keyed Store Fatal Error generated at  9:5:0 1/5/1990", "",
            "Error 100: Disk read error", "", "File: USED.IX1", "Record: 99", "",
            "Error occured in procedure/function GetRec", "As a result from a call to FindKey"}));
  EXPECT_EQ(f.host.screen().RowBytes(20), InnerRow(8, "100: Disk read error"));
}

TEST(StoreErrorTest, NoMemoryForThePageStackReportsWithoutAFile) {
  TempDir dir;
  ScriptedHost host(dir.path());
  host.keys.push_back('x');  // one key for the report's wait
  ProgramEnd end = FatalEnd([&] { Store store(host, SIZE_MAX); });
  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(end.message, "ferrule: keyed store error 1005: Not enough memory for page stack");
  EXPECT_EQ(ReadFile(dir.File("KSTORE.ERR")),
            CrLf({"Keyed Store Fatal Error generated at  9:5:0 1/5/1990", "",
                  "Error 1005: Not enough memory for page stack", "", "",
                  "Error occured in procedure/function "}));
  EXPECT_EQ(host.screen().RowBytes(20), InnerRow(8, "1005: Not enough memory for page stack"));
}

TEST(StoreErrorTest, ErrorFileThatCannotBeCreatedChangesOnlyTheLastLine) {
  StoreFixture f;
  std::filesystem::create_directory(f.dir.File("KSTORE.ERR"));
  IndexFileHandle index;
  ProgramEnd end = FatalEnd([&] { MakeIndex(f.store, index, "USED.IX1", 21, true); });
  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(f.store.status, 1002);
  const Screen& s = f.host.screen();
  EXPECT_EQ(s.RowBytes(20), InnerRow(8, "1002: Key length is greater than MaxKeyLen"));
  EXPECT_EQ(s.RowBytes(22), InnerRow(20, "Could not create error file KSTORE.ERR"));
  EXPECT_EQ(f.host.questions.size(), 1u);
}

}  // namespace
}  // namespace ferrule::testing
