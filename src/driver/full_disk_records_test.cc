// Whole runs with the used-records database alone on a disk that fills, at
// an index page's write and at the data file's, at several points, on a
// host that sets disk room aside (so that records are gathered into blocks)
// with the room it sets aside taken from the same disk: the run ends with
// 101 and its one line; after the rebuild the output and the data file hold
// exactly the same records; the next run exports exactly the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driver/db_tools/database_modes.h"
#include "driver/run_cycle.h"
#include "support/database_runs.h"
#include "support/full_disk.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

constexpr int kRecords = testing::kDatabaseRunRecords;
constexpr size_t kSmallPageStack = testing::kSmallPageStack;

const std::vector<std::string> kIndexFiles = {".IX1", ".IX2", ".IX3"};
const std::vector<std::string> kDataFile = {".DBT"};

class FullDiskRecordsTest : public ::testing::Test {
 protected:
  void Fresh() {
    for (const char* ext : {".DBT", ".IX1", ".IX2", ".IX3", ".OPN", ".CLS", ".LCK"})
      std::remove(dir.File(std::string("HAVEUSED") + ext).c_str());
    for (const char* name : {"FULL.ASC", "FULL.LOG", "KSTORE.ERR"})
      std::remove(dir.File(name).c_str());
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    testing::WriteFile(dir.File("FULL.DAT"), testing::DatabaseRunReport(testing::ScatteredNumber));
  }

  // A run with the database files on a disk of `room` bytes (the files
  // ending with one of `limited`); its keys answer the two confirmation
  // pages and the re-run question, as a script gives them, and leave none
  // for the store's report.
  int RunOnDisk(uint64_t room, const std::vector<std::string>& limited, std::string* met,
                uint64_t* used = nullptr) {
    ScriptedHost host(dir.path());
    host.keys = "YYN";
    testing::AllocatingDisk disk(host, room, limited);
    const int code = RunCycle(disk, {"FULL"}, &line, {}, kSmallPageStack);
    *met = disk.met();
    if (used) *used = room - disk.room();
    return code;
  }

  // The deal numbers of the output's records, in output order.
  std::vector<std::string> Exported() const {
    std::vector<std::string> deals;
    if (!testing::FileThere(dir.File("FULL.ASC"))) return deals;
    const std::string text = testing::ReadFile(dir.File("FULL.ASC"));
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      const std::string row = text.substr(at, end - at);
      at = end + 2;
      const size_t last = row.rfind(",\"");
      EXPECT_NE(std::string::npos, last) << row;
      if (last != std::string::npos) deals.push_back(row.substr(last + 2, row.size() - last - 3));
    }
    return deals;
  }

  // The deal numbers of the data file's whole records.
  std::vector<std::string> Stored() const {
    const std::string bytes = testing::ReadFile(dir.File("HAVEUSED.DBT"));
    std::vector<std::string> deals;
    for (size_t at = 91; at + 91 <= bytes.size(); at += 91)
      deals.push_back(bytes.substr(at + 62, static_cast<uint8_t>(bytes[at + 61])));
    return deals;
  }

  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  testing::TempDir dir;
  testing::HelpContents help = testing::DatabaseRunHelp();
  std::string line;
};

TEST_F(FullDiskRecordsTest, WhatWasExportedIsWhatIsStoredAndTheNextRunExportsTheRest) {
  // What the database takes on the disk in a whole run: its index files
  // and its data file.
  uint64_t index_bytes = 0, data_bytes = 0;
  std::string met;
  Fresh();
  ASSERT_EQ(0, RunOnDisk(UINT64_MAX, kIndexFiles, &met, &index_bytes)) << line;
  Fresh();
  ASSERT_EQ(0, RunOnDisk(UINT64_MAX, kDataFile, &met, &data_bytes)) << line;
  ASSERT_GT(data_bytes, 91u * kRecords);
  struct Case {
    const std::vector<std::string>& limited;
    uint64_t room;
  };
  const Case kCases[] = {
      // An index page's write meets the full disk while records are gathered.
      {kIndexFiles, 20000},
      {kIndexFiles, index_bytes / 3},
      {kIndexFiles, index_bytes * 2 / 3},
      {kIndexFiles, index_bytes - 50000},
      // The data file's: no room is left to set aside, records are written
      // one by one, and one of them meets it (whole, or torn).
      {kDataFile, 5000},
      {kDataFile, data_bytes / 2},
      {kDataFile, data_bytes - 91 * 400 - 40},
      // Both on one disk.
      {{".DBT", ".IX1", ".IX2", ".IX3"}, (index_bytes + data_bytes) / 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.limited.front() + " room " + std::to_string(c.room));
    Fresh();
    ASSERT_EQ(101, RunOnDisk(c.room, c.limited, &met)) << line;
    // The disk was met where the case puts it.
    EXPECT_TRUE(std::any_of(c.limited.begin(), c.limited.end(), [&](const std::string& end) {
      return met.ends_with(end);
    })) << met;
    // One line: the store's own, naming the file, with the full disk's 101
    // even though no key was left for its report.
    EXPECT_NE(std::string::npos, line.find("keyed store error 101")) << line;
    EXPECT_TRUE(line.ends_with("(exit 101)")) << line;
    const std::vector<std::string> first = Exported();
    ASSERT_GT(first.size(), 0u);
    ASSERT_LT(first.size(), static_cast<size_t>(kRecords));
    // The rebuild --check-db makes after such an end.
    ScriptedHost check_host(dir.path());
    std::string report, error_line;
    ASSERT_EQ(0, CheckOrRepairDb(check_host, "HAVEUSED", false, &report, &error_line))
        << report << error_line;
    EXPECT_EQ(Sorted(first), Sorted(Stored()));
    // The same report again, with room: only the records not exported.
    ScriptedHost again(dir.path());
    again.keys = "YYN";
    ASSERT_EQ(0, RunCycle(again, {"FULL"}, &line, {}, kSmallPageStack)) << line;
    const std::vector<std::string> second = Exported();
    std::set<std::string> all(first.begin(), first.end());
    for (const std::string& deal : second) EXPECT_TRUE(all.insert(deal).second) << deal;
    EXPECT_EQ(static_cast<size_t>(kRecords), first.size() + second.size());
    EXPECT_EQ(static_cast<size_t>(kRecords), all.size());
  }
}

}  // namespace
}  // namespace ferrule
