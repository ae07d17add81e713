// Whole runs with the used-records database on, killed with SIGKILL at many
// points of their file traffic: while records are appended, while index
// pages are written back (a small page stack makes that happen all through
// the run, root splits included), in the middle of a write (half of its
// bytes written), and at every step of the close. After each kill a normal
// run over the same report must find every record stored exactly once and
// indexes that agree with the data file.
//
// The kill is deterministic: the test forks, and the child runs the whole
// program in-process on a forwarding platform that raises SIGKILL on itself
// at its N-th database event. The product has no hook for it.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_cycle.h"
#include "dupdb/store/store.h"
#include "support/database_runs.h"
#include "support/forwarding_platform.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

// One event of the database's file traffic.
struct Event {
  enum Kind { kCreate, kWrite, kSync, kDelete, kSyncDirectory } kind;
  std::string file;
  uint64_t offset = 0;
};

bool IsDatabaseFile(std::string_view name) {
  for (std::string_view ext : {".DBT", ".IX1", ".IX2", ".IX3", ".OPN"})
    if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) return true;
  return false;
}

// Logs the database events and, when `kill_at` is reached, kills the
// process: before the event, or for a write with `torn`, after half of its
// bytes.
class KillingHost : public testing::ForwardingPlatform {
 public:
  KillingHost(Platform& inner, long kill_at, bool torn)
      : ForwardingPlatform(inner), kill_at_(kill_at), torn_(torn) {}

  class File : public testing::ForwardingFile {
   public:
    File(KillingHost& host, std::string name, std::unique_ptr<HostFile> inner)
        : ForwardingFile(std::move(inner)), host_(host), name_(std::move(name)) {}
    Status Seek(uint64_t offset) override {
      offset_ = offset;
      return ForwardingFile::Seek(offset);
    }
    Status Write(const void* buf, size_t n) override {
      if (host_.Next({Event::kWrite, name_, offset_})) {
        if (host_.torn_ && n > 1) (void)ForwardingFile::Write(buf, n / 2);
        ::raise(SIGKILL);
      }
      offset_ += n;
      return ForwardingFile::Write(buf, n);
    }
    Status Sync() override {
      if (host_.Next({Event::kSync, name_, 0})) ::raise(SIGKILL);
      return ForwardingFile::Sync();
    }

   private:
    KillingHost& host_;
    std::string name_;
    uint64_t offset_ = 0;
  };

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    if (!IsDatabaseFile(name)) return ForwardingPlatform::OpenFile(name, mode, file);
    if ((mode == OpenMode::kCreate || mode == OpenMode::kCreateNew) &&
        Next({Event::kCreate, std::string(name), 0}))
      ::raise(SIGKILL);
    std::unique_ptr<HostFile> inner;
    Status err = ForwardingPlatform::OpenFile(name, mode, &inner);
    if (err.ok()) *file = std::make_unique<File>(*this, std::string(name), std::move(inner));
    return err;
  }
  Status DeleteFile(std::string_view name) override {
    if (IsDatabaseFile(name) && Next({Event::kDelete, std::string(name), 0})) ::raise(SIGKILL);
    return ForwardingPlatform::DeleteFile(name);
  }
  Status SyncDirectory(std::string_view name) override {
    if (IsDatabaseFile(name) && Next({Event::kSyncDirectory, std::string(name), 0}))
      ::raise(SIGKILL);
    return ForwardingPlatform::SyncDirectory(name);
  }

  std::vector<Event> events;

 private:
  // Logs the event; true when the process is to die at it.
  bool Next(Event e) {
    events.push_back(std::move(e));
    return static_cast<long>(events.size()) == kill_at_;
  }

  long kill_at_;
  bool torn_;
};

// Record i's number text. Ascending, so that pages split half full and the
// indexes grow a third level within the run.
std::string Number(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%05d", i);
  return buf;
}

// The records whose keys make an index's root split: an index over the same
// keys, built with the store itself, watched after each insertion.
std::vector<int> RootSplitRecords() {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  Store store(host, testing::kSmallPageStack);
  IndexFileHandle index;
  MakeIndex(store, index, "SPLIT.IX1", kMaxKeyLen, true);
  std::vector<int> records;
  for (int i = 1; i <= testing::kDatabaseRunRecords; ++i) {
    const int32_t root = index.root;
    std::string key = "C" + Number(i);
    AddKey(store, index, i, key);
    if (index.root != root) records.push_back(i);
  }
  CloseIndex(store, index);
  return records;
}

class DatabaseKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(testing::DatabaseRunHelp()));
    testing::WriteFile(dir.File("KILL.DAT"), testing::DatabaseRunReport(Number));
  }

  // One run over KILL.DAT; `kill_at` 0 never kills. Runs that may be killed
  // get a small page stack; the runs after them the default one.
  int Run(long kill_at, bool torn, std::vector<Event>* events = nullptr,
          std::vector<std::string>* error_lines = nullptr,
          size_t page_stack = testing::kSmallPageStack) {
    ScriptedHost host(dir.path());
    host.keys = "YYY";  // both pages, and "run before?"
    KillingHost killing(host, kill_at, torn);
    std::string message;
    const int code = RunCycle(killing, {"KILL"}, &message, {}, page_stack);
    if (events) *events = killing.events;
    if (error_lines) *error_lines = host.error_lines;
    return code;
  }

  // Runs in a child process killed at event `kill_at`; true when it died
  // of the kill.
  bool RunKilled(long kill_at, bool torn) {
    return testing::DiesOfKill([&] { Run(kill_at, torn); });
  }

  testing::TempDir dir;
};

// The points to kill at: every event of the opening, the events right
// after the data write of each record that splits a root, every other event
// of the close and each of its last ones, and a spread over the run between.
std::vector<long> KillPoints(const std::vector<Event>& events, const std::vector<int>& splits) {
  const long n = static_cast<long>(events.size());
  std::set<long> points;
  for (long i = 1; i <= std::min(n, 12L); ++i) points.insert(i);
  for (int record : splits) {
    for (long i = 1; i <= n; ++i) {
      const Event& e = events[i - 1];
      if (e.kind != Event::kWrite || e.file != "HAVEUSED.DBT" ||
          e.offset != static_cast<uint64_t>(record) * 91)
        continue;
      for (long k = i; k <= std::min(n, i + 6); ++k) points.insert(k);
      break;
    }
  }
  // The close begins with the data file's header write.
  long close = n;
  for (long i = n; i >= 1; --i)
    if (events[i - 1].kind == Event::kWrite && events[i - 1].file == "HAVEUSED.DBT" &&
        events[i - 1].offset == 0) {
      close = i;
      break;
    }
  for (long i = std::max(1L, close - 3); i <= n; i += i + 12 < n ? 2 : 1) points.insert(i);
  for (long i = 13; i < close; i += std::max(1L, close / 40)) points.insert(i);
  return {points.begin(), points.end()};
}

TEST_F(DatabaseKillTest, NoKillPointLosesOrDoublesARecord) {
  // An uninterrupted run: the file traffic to choose the points from.
  std::vector<Event> events;
  ASSERT_EQ(0, Run(0, false, &events));
  ASSERT_EQ(static_cast<size_t>(testing::kDatabaseRunRecords), testing::StoredIds(dir).size());
  const std::vector<int> splits = RootSplitRecords();
  ASSERT_EQ(2u, splits.size() - 1) << "the first page, and the roots of two and three levels";
  const std::vector<long> points = KillPoints(events, splits);
  // Index pages written back while records are still being added.
  long write_backs = 0;
  for (size_t i = 0; i + 300 < events.size(); ++i)
    write_backs += events[i].kind == Event::kWrite && events[i].file != "HAVEUSED.DBT" &&
                   events[i].file != "HAVEUSED.OPN" && events[i].offset > 0;
  ASSERT_GT(write_backs, 100) << "the page stack must write pages back all through the run";

  int killed = 0, rebuilt = 0;
  for (size_t p = 0; p < points.size(); ++p) {
    const long at = points[p];
    const bool torn = p % 2 == 1;
    SCOPED_TRACE("killed at event " + std::to_string(at) + (torn ? " (torn write)" : ""));
    testing::RemoveDatabase(dir);
    killed += RunKilled(at, torn);
    // A marker beside a data file means a rebuild; one alone, a database
    // not yet made.
    const bool marker = testing::FileThere(dir.File("HAVEUSED.OPN")) &&
                        testing::FileThere(dir.File("HAVEUSED.DBT"));

    std::vector<std::string> error_lines;
    ASSERT_EQ(0, Run(0, false, nullptr, &error_lines, 0));
    EXPECT_EQ(marker, !error_lines.empty());
    rebuilt += marker;
    ASSERT_TRUE(testing::EveryRecordStoredOnce(dir));
    EXPECT_FALSE(testing::FileThere(dir.File("HAVEUSED.OPN")));
  }
  EXPECT_EQ(static_cast<int>(points.size()), killed);
  EXPECT_GT(rebuilt, static_cast<int>(points.size()) / 2);
  std::printf(
      "[ kill test ] %zu kill points over %zu events (root splits at records %d, %d), "
      "%d left the marker, none lost\n",
      points.size(), events.size(), splits[1], splits[2], rebuilt);
}

// Power loss keeps only what was synced, so the order of the syncs is what
// makes the marker trustworthy: on the disk before any database file
// changes, gone only after all four files and their directory are synced.
TEST_F(DatabaseKillTest, MarkerComesFirstAndGoesLast) {
  std::vector<Event> events;
  ASSERT_EQ(0, Run(0, false, &events));
  ASSERT_GE(events.size(), 8u);
  EXPECT_EQ(Event::kCreate, events[0].kind);
  EXPECT_EQ("HAVEUSED.OPN", events[0].file);
  EXPECT_EQ(Event::kWrite, events[1].kind);
  EXPECT_EQ(Event::kSync, events[2].kind);
  EXPECT_EQ("HAVEUSED.OPN", events[2].file);
  EXPECT_EQ(Event::kSyncDirectory, events[3].kind);
  const size_t n = events.size();
  for (size_t i = 4; i + 3 < n; ++i) EXPECT_NE("HAVEUSED.OPN", events[i].file) << i;
  ASSERT_EQ(Event::kSyncDirectory, events[n - 1].kind);
  ASSERT_EQ(Event::kDelete, events[n - 2].kind);
  EXPECT_EQ("HAVEUSED.OPN", events[n - 2].file);
  ASSERT_EQ(Event::kSyncDirectory, events[n - 3].kind);
  // Every file that was written is synced after its last write, before the
  // directory sync that precedes the delete.
  for (const char* file : {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3"}) {
    size_t last_write = 0, last_sync = 0;
    for (size_t i = 0; i < n; ++i) {
      if (events[i].file != file) continue;
      if (events[i].kind == Event::kWrite) last_write = i;
      if (events[i].kind == Event::kSync) last_sync = i;
    }
    EXPECT_GT(last_sync, last_write) << file;
    EXPECT_LT(last_sync, n - 3) << file;
  }
}

}  // namespace
}  // namespace ferrule
