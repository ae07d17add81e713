// Whole runs with the used-records database on, on a host that sets disk
// room aside, so that appended records are gathered and written in blocks
// and index pages are read in place: killed with SIGKILL while records are
// gathered, while index pages are written back and while a block of
// records is written, the next run finds every record stored exactly once
// and indexes that agree with the data file.

#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <string_view>

#include "driver/run_cycle.h"
#include "support/database_runs.h"
#include "support/forwarding_platform.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

// Counts the writes to the data file and to the index files, and kills the
// process before the `kill_at`-th of the kind asked for; room is set aside
// as the host sets it.
class CountingHost : public testing::ForwardingPlatform {
 public:
  CountingHost(Platform& inner, bool kill_on_data, long kill_at)
      : ForwardingPlatform(inner), kill_on_data_(kill_on_data), kill_at_(kill_at) {}

  class File : public testing::ForwardingFile {
   public:
    File(CountingHost& host, bool data, std::unique_ptr<HostFile> inner)
        : ForwardingFile(std::move(inner)), host_(host), data_(data) {}
    Status Reserve(uint64_t offset, uint64_t n) override { return inner().Reserve(offset, n); }
    Status Write(const void* buf, size_t n) override {
      long& count = data_ ? host_.counts.data_writes : host_.counts.index_writes;
      ++count;
      if (data_ && n > 91) ++host_.counts.data_blocks;
      if (data_ == host_.kill_on_data_ && count == host_.kill_at_) ::raise(SIGKILL);
      return ForwardingFile::Write(buf, n);
    }

   private:
    CountingHost& host_;
    bool data_;
  };

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    Status err = ForwardingPlatform::OpenFile(name, mode, file);
    const bool data = name.ends_with(".DBT");
    if (err.ok() &&
        (data || name.ends_with(".IX1") || name.ends_with(".IX2") || name.ends_with(".IX3")))
      *file = std::make_unique<File>(*this, data, std::move(*file));
    return err;
  }

  struct Counts {
    long data_writes = 0, index_writes = 0, data_blocks = 0;
  };
  Counts counts;

 private:
  bool kill_on_data_;
  long kill_at_;
};

class GatheredRecordsKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(testing::DatabaseRunHelp()));
    testing::WriteFile(dir.File("KILL.DAT"), testing::DatabaseRunReport(testing::ScatteredNumber));
  }

  int Run(bool kill_on_data, long kill_at, CountingHost::Counts* counts = nullptr) {
    ScriptedHost host(dir.path());
    host.keys = "YYY";
    CountingHost counting(host, kill_on_data, kill_at);
    const int code = RunCycle(counting, {"KILL"}, nullptr, {}, testing::kSmallPageStack);
    if (counts) *counts = counting.counts;
    return code;
  }

  bool RunKilled(bool kill_on_data, long kill_at) {
    return testing::DiesOfKill([&] { Run(kill_on_data, kill_at); });
  }

  testing::TempDir dir;
};

TEST_F(GatheredRecordsKillTest, NoKillPointLosesOrDoublesARecord) {
  CountingHost::Counts counted;
  ASSERT_EQ(0, Run(false, 0, &counted));
  ASSERT_EQ(static_cast<size_t>(testing::kDatabaseRunRecords), testing::StoredIds(dir).size());
  if (counted.data_blocks == 0) GTEST_SKIP() << "this file system sets no room aside";
  // Records went out in blocks, far fewer writes than records.
  EXPECT_LT(counted.data_writes, testing::kDatabaseRunRecords / 10);
  ASSERT_GT(counted.index_writes, 300);
  const struct Point {
    bool data;
    long at;
  } kPoints[] = {{true, 2},
                 {true, 3},
                 {true, counted.data_writes - 2},
                 {false, 1},
                 {false, 50},
                 {false, counted.index_writes / 2},
                 {false, counted.index_writes - 20}};
  for (const Point& p : kPoints) {
    SCOPED_TRACE(std::string(p.data ? "data" : "index") + " write " + std::to_string(p.at));
    testing::RemoveDatabase(dir);
    ASSERT_TRUE(RunKilled(p.data, p.at));
    ASSERT_EQ(0, Run(false, 0));
    ASSERT_TRUE(testing::EveryRecordStoredOnce(dir));
  }
}

}  // namespace
}  // namespace ferrule
