/*
 * Shows faults on a scripted host and checks what ShowFault leaves behind: the returned end, the
 * screen, the sounds and pauses, and KSTORE.ERR. Most faults come from real failing calls, caught
 * by Raised, and the others are filled in by hand. Store boxes are compared as whole 80-byte rows,
 * which small helpers build from screen columns. A store report waits for one key, so a test that
 * wants to see it through must queue that key first.
 */
#include "driver/fault_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "driver/run_console.h"
#include "dupdb/store/store.h"
#include "dupdb/store/store_error.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::ReadFile;
using testing::TempDir;

// The fault `step` raises; a fault with code -1 when it returned.
Fault Raised(const std::function<void()>& step) {
  // Only a Fault is caught; any other exception passes through and fails the test by itself.
  try {
    step();
  } catch (const Fault& fault) {
    return fault;
  }
  Fault none;
  none.code = -1;
  return none;
}

// Takes a string and not a single char because the line-drawing characters passed in are several
// bytes long in UTF-8.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(FaultReportTest, FatalBoxDrawsFrameTextAndEndsWithErrorNumber) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  RunState run(host);
  run.error.number = 2;
  // The text carries its own leading blank, since the box joins it directly to the number.
  SetErrorText(run, " File not found");
  const Fault fault = Raised([&] { ShowFatalBox(run, "REPORT.TXT"); });
  const ProgramEnd end = ShowFault(host, fault);
  EXPECT_EQ(2, end.code);
  EXPECT_EQ("ferrule: REPORT.TXT: File not found", end.message);
  EXPECT_EQ(std::vector<int>{3000}, host.pauses);
  ASSERT_EQ(1u, host.signals.size());
  EXPECT_EQ(500, host.signals[0][0].hz);
  ASSERT_EQ(1u, host.snapshots.size());
  // The frame runs from column 44 to 80, which is 37 columns, so 35 edge characters lie between
  // the corners.
  EXPECT_EQ("┌" + Repeat("─", 35) + "┐", host.Row(14).substr(host.Row(14).find("┌")));
  EXPECT_NE(std::string::npos, host.Row(15).find("│IMPROPER FILE FORMAT"));
  EXPECT_NE(std::string::npos, host.Row(18).find("│REPORT.TXT"));
  EXPECT_NE(std::string::npos, host.Row(20).find("│ 2 File not found"));
  EXPECT_EQ(0x4B, host.screen().At(45, 15).attr);  // light cyan on red
  EXPECT_EQ(kAttrFrame, host.screen().At(44, 14).attr);
  // The box was written in light cyan on red; white on black must be set again afterwards.
  EXPECT_EQ(15, host.screen().TextAttr());
}

// The frame's top edge with the title, as code page 437 bytes of row 18.
std::string TopEdge() {
  // Indexes are screen columns less one: the corners in columns 5 and 75 are row[4] and row[74],
  // and the title starts in column 29, at index 28.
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
  // `col` counts from 1 as the screen does. Text must fit within the row, or the string would grow
  // past 80 bytes and match nothing.
  std::string row(80, ' ');
  row[4] = row[74] = static_cast<char>(186);
  row.replace(col - 1, text.size(), text);
  return row;
}

TEST(FaultReportTest, StoreReportWritesErrorFileDrawsBoxAndWaitsForAKey) {
  TempDir dir;
  ScriptedHost host(dir.path());
  host.keys.push_back('x');
  host.now = DateTime{2024, 12, 31, 23, 59, 7};
  Store store(host, kMinPageStack);
  DataFileHandle data;
  MakeDataFile(store, data, "USED.DBT", 50);
  int32_t n = 0;
  AddRec(store, data, n, std::vector<uint8_t>(50));  // long enough for a 91-byte header
  CloseDataFile(store, data);
  // The file was made with 50-byte records and is opened for 91, which raises error 1003.
  const Fault fault = Raised([&] { OpenDataFile(store, data, "USED.DBT", 91); });
  const ProgramEnd end = ShowFault(host, fault);

  EXPECT_EQ(end.code, kAbnormalEndCode);
  EXPECT_EQ(end.message, fault.message);
  // The time and date are not padded with zeros: 7 seconds give "23:59:7".
  EXPECT_EQ(ReadFile(dir.File("KSTORE.ERR")),
            CrLf({"Keyed Store Fatal Error generated at  23:59:7 12/31/2024", "",
                  "Error 1003: Data File created with different record size", "", "File: USED.DBT",
                  "Record: 0", "", "Error occured in procedure/function OpenFile"}));
  ASSERT_EQ(host.signals.size(), 1u);
  ASSERT_EQ(host.signals[0].size(), 1u);
  EXPECT_EQ(host.signals[0][0].hz, 220);
  EXPECT_EQ(host.signals[0][0].ms, 200);
  EXPECT_EQ(host.questions, std::vector<std::string>{"Keyed Store Error"});

  const Screen& s = host.screen();
  EXPECT_EQ(s.RowBytes(18), TopEdge());
  EXPECT_EQ(s.RowBytes(19), InnerRow(5, ""));
  // The window's left column is 7, so its column 2 is screen column 8.
  EXPECT_EQ(s.RowBytes(20), InnerRow(8, "1003: Data File created with different record size"));
  EXPECT_EQ(s.RowBytes(21), InnerRow(5, ""));
  // The text is 35 characters long, so it starts at window column 33 - 17 = 16, which is screen
  // column 22.
  EXPECT_EQ(s.RowBytes(22), InnerRow(22, "See KSTORE.ERR for more information"));
  EXPECT_EQ(s.RowBytes(23), BottomEdge());
  EXPECT_EQ(s.At(5, 18).attr, 15);
  EXPECT_EQ(s.At(40, 21).attr, 15);
  // Afterwards: the whole screen, row 24, low intensity.
  EXPECT_EQ(s.WindowTop(), 1);
  // The box is still on the screen although the window is whole again, because only row 24 is
  // cleared and the frame ends at row 23.
  EXPECT_EQ(s.WindowRight(), 80);
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 24);
  EXPECT_EQ(s.TextAttr(), 7);
}

TEST(FaultReportTest, ErrorFileTextNamesTheCallerAndLeavesOutAMissingFile) {
  Fault fault;
  fault.report = FaultReport::kKeyedStore;
  fault.number = 100;
  fault.text = ": Disk read error";
  fault.file = "USED.IX1";
  // Starts with an empty line, as the heading with the time is put in front only when the file
  // text is made.
  fault.error_file =
      CrLf({"", "Error 100: Disk read error", "", "File: USED.IX1", "Record: 99", "",
            "Error occured in procedure/function GetRec", "As a result from a call to FindKey"});
  const DateTime at{1990, 1, 5, 9, 5, 0};
  EXPECT_EQ(
      StoreErrorFileText(fault, at),
      CrLf({"Keyed Store Fatal Error generated at  9:5:0 1/5/1990", "",
            "Error 100: Disk read error", "", "File: USED.IX1", "Record: 99", "",
            "Error occured in procedure/function GetRec", "As a result from a call to FindKey"}));

  TempDir dir;
  ScriptedHost host(dir.path());
  // No page stack of this size can be had, so the constructor raises the fault before any file is
  // involved. The lines for file and record then shrink to one empty line, and no procedure is
  // named.
  const Fault no_memory = Raised([&] { Store store(host, SIZE_MAX); });
  EXPECT_EQ(StoreErrorFileText(no_memory, at),
            CrLf({"Keyed Store Fatal Error generated at  9:5:0 1/5/1990", "",
                  "Error 1005: Not enough memory for page stack", "", "",
                  "Error occured in procedure/function "}));
}

TEST(FaultReportTest, ErrorFileThatCannotBeCreatedChangesOnlyTheLastLine) {
  TempDir dir;
  ScriptedHost host(dir.path());
  host.keys.push_back('x');
  // A directory that already has the name keeps the error file from being created.
  std::filesystem::create_directory(dir.File("KSTORE.ERR"));
  Store store(host, kMinPageStack);
  IndexFileHandle index;
  const Fault fault = Raised([&] { MakeIndex(store, index, "USED.IX1", 21, true); });
  EXPECT_EQ(ShowFault(host, fault).code, kAbnormalEndCode);
  EXPECT_EQ(store.status.code(), 1002);
  const Screen& s = host.screen();
  // The detail line is the same as when the file can be written; only row 22 differs. Its 38
  // characters start at window column 33 - 19 = 14, screen column 20.
  EXPECT_EQ(s.RowBytes(20), InnerRow(8, "1002: Key length is greater than MaxKeyLen"));
  EXPECT_EQ(s.RowBytes(22), InnerRow(20, "Could not create error file KSTORE.ERR"));
  EXPECT_EQ(host.questions.size(), 1u);
}

TEST(FaultReportTest, AnEndWhileShowingBecomesTheEnd) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());  // no key for the report's wait
  Fault fault;
  fault.report = FaultReport::kKeyedStore;
  // ShowFault keeps a store fault over a missing key only when the fault's code is the full
  // disk's. This code is another one, whatever number the message mentions, so the missing key
  // decides the end.
  fault.code = kAbnormalEndCode;
  fault.message = "ferrule: keyed store error 101: Disk write error";
  EXPECT_EQ(ShowFault(host, fault).code, kNoKeyLeftCode);
}

}  // namespace
}  // namespace ferrule
