// Whole runs with the used-records database on, on a host that sets disk
// room aside, so that appended records are gathered and written in blocks
// and index pages are read in place: killed with SIGKILL while records are
// gathered, while index pages are written back and while a block of
// records is written, the next run finds every record stored exactly once
// and indexes that agree with the data file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_cycle.h"
#include "dupdb/database_repair.h"
#include "dupdb/store/integrity_check.h"
#include "support/forwarding_platform.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

constexpr int kRecords = 2500;
constexpr size_t kSmallPageStack = 40;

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
    int Reserve(uint64_t offset, uint64_t n) override { return inner().Reserve(offset, n); }
    int Write(const void* buf, size_t n) override {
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

  int OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    int err = ForwardingPlatform::OpenFile(name, mode, file);
    const bool data = name.ends_with(".DBT");
    if (err == 0 &&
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

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// ID 1-20, last name 21-32, VIN 33-52, deal number 53-62; keys in an order
// that splits pages all over the trees.
std::string ReportText() {
  std::string text;
  for (int i = 1; i <= kRecords; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "%05d", (i * 7919) % 100000);
    text += Padded(std::string("C") + n, 20) + Padded(std::string("NAME") + n, 12) +
            Padded(std::string("VIN") + n, 20) + Padded(std::string("D") + n, 10) + "\r\n";
  }
  return text;
}

class GatheredRecordsKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::HelpContents help;
    help.fields = {{"@Cusid 1|1", 1, 1, 20, 'T'},
                   {"@Lname 2", 1, 21, 12, 'T'},
                   {"@Vin# 3|2", 1, 33, 20, 'T'},
                   {"@Deal# 4|3", 1, 53, 10, 'T'}};
    help.use_index = "TRUE";
    help.index_count = 3;
    help.output_ext = ".ASC";
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    testing::WriteFile(dir.File("KILL.DAT"), ReportText());
  }

  int Run(bool kill_on_data, long kill_at, CountingHost::Counts* counts = nullptr) {
    ScriptedHost host(dir.path());
    host.keys = "YYY";
    CountingHost counting(host, kill_on_data, kill_at);
    const int code = RunCycle(counting, {"KILL"}, nullptr, {}, kSmallPageStack);
    if (counts) *counts = counting.counts;
    return code;
  }

  bool RunKilled(bool kill_on_data, long kill_at) {
    const pid_t child = ::fork();
    if (child == 0) {
      Run(kill_on_data, kill_at);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  std::vector<std::string> StoredIds() const {
    const std::string bytes = testing::ReadFile(dir.File("HAVEUSED.DBT"));
    std::vector<std::string> ids;
    for (size_t at = 91; at + 91 <= bytes.size(); at += 91)
      ids.push_back(bytes.substr(at + 26, static_cast<uint8_t>(bytes[at + 25])));
    return ids;
  }

  void RemoveDatabase() {
    for (const char* ext : {".DBT", ".IX1", ".IX2", ".IX3", ".OPN", ".CLS"})
      std::remove(dir.File(std::string("HAVEUSED") + ext).c_str());
  }

  testing::TempDir dir;
};

TEST_F(GatheredRecordsKillTest, NoKillPointLosesOrDoublesARecord) {
  CountingHost::Counts counted;
  ASSERT_EQ(0, Run(false, 0, &counted));
  ASSERT_EQ(static_cast<size_t>(kRecords), StoredIds().size());
  if (counted.data_blocks == 0) GTEST_SKIP() << "this file system sets no room aside";
  // Records went out in blocks, far fewer writes than records.
  EXPECT_LT(counted.data_writes, kRecords / 10);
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
    RemoveDatabase();
    ASSERT_TRUE(RunKilled(p.data, p.at));
    ASSERT_EQ(0, Run(false, 0));
    std::vector<std::string> ids = StoredIds();
    ASSERT_EQ(static_cast<size_t>(kRecords), ids.size());
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
    std::string report;
    ASSERT_EQ(kCheckSound, CheckDatabase(*std::make_unique<ScriptedHost>(dir.path()), "HAVEUSED",
                                         &report, UsedDatabaseCheckOptions()))
        << report;
  }
}

}  // namespace
}  // namespace ferrule
