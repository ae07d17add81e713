// Two real processes on one used-records database: whichever comes second
// while the first has the files open is refused at once, with its own exit
// code and a line naming the first, and touches nothing; the first then
// ends exactly as it would alone. The first is held at a known point, not
// raced: a run at its "run before?" question with the key withheld through
// a pipe; a check, repair or forget in this process, at its first database
// event, while the second is the real binary.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver/db_tools/database_modes.h"
#include "dupdb/database_lock.h"
#include "dupdb/open_marker.h"
#include "support/forwarding_platform.h"
#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

constexpr int kTimeoutMs = 60000;
const std::vector<std::string> kDbFiles = {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2",
                                           "HAVEUSED.IX3", "HAVEUSED.OPN", "HAVEUSED.LCK"};

std::string Report(char letter, int n) {
  std::string text;
  char line[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "%c%07dV%c%06d\r\n", letter, i, letter, i);
    text += line;
  }
  return text;
}

void WriteFixture(const testing::TempDir& dir) {
  testing::HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 9, 8, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 3;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), Report('C', 400));
  testing::WriteFile(dir.File("OTHER.DAT"), Report('D', 400));
}

// Each database file's size and a digest of its bytes (short enough to
// show when two differ).
std::map<std::string, std::string> DbFiles(const testing::TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : kDbFiles) {
    const std::string bytes = testing::ReadFile(dir.File(name));
    files[name] = bytes == "<missing>" ? bytes
                                       : std::to_string(bytes.size()) + " bytes, digest " +
                                             std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// A run of `base` that answers N to "run before?".
std::vector<std::string> RunArgs(const std::string& base) {
  return {"--no-wait", "--keys", "YYN", base};
}

void CopyDir(const testing::TempDir& from, const testing::TempDir& to) {
  for (const auto& e : std::filesystem::directory_iterator(from.path()))
    std::filesystem::copy_file(e.path(), to.File(e.path().filename().string()),
                               std::filesystem::copy_options::overwrite_existing);
}

// What a refused second process must show: its exit code, a line naming
// the holder and ending with the code, and no file of the database touched.
void ExpectRefused(const testing::BinaryResult& second, const std::string& holder,
                   const std::map<std::string, std::string>& before,
                   const std::map<std::string, std::string>& after, const testing::TempDir& dir,
                   const std::string& what) {
  EXPECT_EQ(kDatabaseBusyCode, second.exit_code) << what << ": " << second.err;
  EXPECT_NE(second.err.find("the used-records database HAVEUSED is in use by " + holder),
            std::string::npos)
      << what << ": " << second.err;
  EXPECT_EQ(1, std::count(second.err.begin(), second.err.end(), '\n')) << what << second.err;
  // A run's line and a tool's end alike, with the exit code.
  EXPECT_TRUE(second.err.ends_with("; nothing was done (exit 97)\n")) << what << ": " << second.err;
  EXPECT_EQ(before, after) << what;
  EXPECT_FALSE(testing::FileThere(dir.File("OTHER.DIF"))) << what;
}

std::string Holder(long pid, const std::string& what) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  return "pid " + std::to_string(pid) + " on host " + host + ": " + what;
}

TEST(OneWriterTest, ARunHoldsTheDatabaseAgainstEveryOtherProcess) {
  testing::TempDir alone;
  WriteFixture(alone);
  ASSERT_EQ(0, testing::RunFerrule(alone.path(), RunArgs("REP")).exit_code);

  testing::TempDir dir;
  WriteFixture(dir);
  int keys[2];
  ASSERT_EQ(0, ::pipe2(keys, O_CLOEXEC));
  testing::RunningFerrule first(dir.path(),
                                {"--no-wait", "--screens", "SCREENS", "--keys", "YY", "REP"},
                                keys[0], -1, ".first-stderr");
  ::close(keys[0]);
  for (int waited = 0;
       testing::ReadFile(dir.File("SCREENS")).find("run before?") == std::string::npos;
       waited += 10) {
    ASSERT_LT(waited, kTimeoutMs) << "the first run never asked";
    ASSERT_FALSE(first.Ended());
    ::usleep(10000);
  }
  const std::string holder = testing::ReadFile(dir.File("HAVEUSED.LCK"));
  ASSERT_EQ(0u, holder.find("pid ")) << holder;
  const auto before = DbFiles(dir);
  EXPECT_TRUE(testing::FileThere(dir.File("HAVEUSED.OPN")));

  const std::vector<std::vector<std::string>> seconds = {
      RunArgs("OTHER"),
      RunArgs("REP"),  // the same report twice
      {"--check-db", "HAVEUSED"},
      {"--repair-db", "HAVEUSED"},
      {"--dump-db", "HAVEUSED"},
      {"--find-db", "HAVEUSED", "C0000001"},
      {"--yes", "--forget-run", "HAVEUSED", "REP"},
  };
  for (const auto& args : seconds)
    ExpectRefused(testing::RunFerrule(dir.path(), args), holder.substr(0, holder.size() - 1),
                  before, DbFiles(dir), dir, args[args[0] == "--no-wait" ? 3 : 0]);

  ASSERT_EQ(1, ::write(keys[1], "N", 1));
  ::close(keys[1]);
  const testing::BinaryResult result = first.Wait(kTimeoutMs);
  EXPECT_EQ(0, result.exit_code) << result.err;
  EXPECT_EQ(testing::ReadFile(alone.File("REP.DIF")), testing::ReadFile(dir.File("REP.DIF")));
  EXPECT_EQ(DbFiles(alone), DbFiles(dir));
  EXPECT_FALSE(testing::FileThere(dir.File("HAVEUSED.LCK")));
  // Once it has ended, the next run has the database.
  EXPECT_EQ(0, testing::RunFerrule(dir.path(), RunArgs("OTHER")).exit_code);
}

// A check that finds a marker left behind must rebuild, so it wants the
// lock for itself: while a reader holds it, the check is refused as any
// other second process is.
TEST(OneWriterTest, ACheckThatMustRebuildIsRefusedWhileAReaderHoldsTheLock) {
  testing::TempDir dir;
  WriteFixture(dir);
  ASSERT_EQ(0, testing::RunFerrule(dir.path(), RunArgs("REP")).exit_code);
  ScriptedHost reader(dir.path());
  ASSERT_TRUE(PlaceOpenMarker(reader, "HAVEUSED").ok());
  std::unique_ptr<HostLock> lock;
  ASSERT_EQ("", LockUsedDatabase(reader, "HAVEUSED", LockKind::kShared, "--dump-db", &lock).text());
  // The refusal keeps the lock's own result beside its line.
  std::unique_ptr<HostLock> writer;
  const Problem refused =
      LockUsedDatabase(reader, "HAVEUSED", LockKind::kExclusive, "a run", &writer);
  EXPECT_EQ(kDosLockViolation, refused.status().code());
  EXPECT_EQ(
      "ferrule: the used-records database HAVEUSED is in use by another process that "
      "reads it; nothing was done",
      refused.text());
  const auto before = DbFiles(dir);
  ExpectRefused(testing::RunFerrule(dir.path(), {"--check-db", "HAVEUSED"}),
                "another process that reads it", before, DbFiles(dir), dir, "--check-db");
}

// Calls `at_first` once, at the first open of a database file (with
// `writing`, the first open for writing): the tool is then holding its
// lock.
class FirstEventHost : public testing::ForwardingPlatform {
 public:
  FirstEventHost(Platform& inner, bool writing, std::function<void()> at_first)
      : ForwardingPlatform(inner), writing_(writing), at_first_(std::move(at_first)) {}
  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    if (name.starts_with("HAVEUSED.") && (!writing_ || mode != OpenMode::kRead) && at_first_) {
      auto call = std::move(at_first_);
      at_first_ = nullptr;
      call();
    }
    return ForwardingPlatform::OpenFile(name, mode, file);
  }

 private:
  bool writing_;
  std::function<void()> at_first_;
};

TEST(OneWriterTest, ACheckARepairOrAForgetStartedFirstRefusesARun) {
  struct Case {
    const char* what;
    bool marker;         // a marker left behind: --check-db rebuilds
    bool writing;        // the second process comes when the first writes
    const char* holder;  // empty: a reader
  } kCases[] = {{"--check-db", false, false, ""},
                {"--check-db", true, true, "--check-db"},
                {"--repair-db", false, false, "--repair-db"},
                {"--forget-run", false, false, "--forget-run"},
                {"--forget-run", false, true, "--forget-run"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + (c.marker ? " with a marker" : ""));
    testing::TempDir dir, alone;
    WriteFixture(dir);
    ASSERT_EQ(0, testing::RunFerrule(dir.path(), RunArgs("REP")).exit_code);
    if (c.marker) {
      ScriptedHost marker_host(dir.path());
      ASSERT_TRUE(PlaceOpenMarker(marker_host, "HAVEUSED").ok());
    }
    CopyDir(dir, alone);

    const auto tool = [&](Platform& host) {
      std::string report, error_line;
      std::vector<std::string> errors;
      if (std::string_view(c.what) == "--forget-run")
        return ToolExitCode(ForgetWithConsent(
            host, "HAVEUSED", "REP", false, [](std::string_view) { return Consent::kYes; }, &report,
            &errors));
      return CheckOrRepairDb(host, "HAVEUSED", std::string_view(c.what) == "--repair-db", &report,
                             &error_line);
    };
    ScriptedHost alone_host(alone.path());
    const int alone_code = tool(alone_host);

    ScriptedHost inner(dir.path());
    testing::BinaryResult second;
    std::map<std::string, std::string> before, after;
    FirstEventHost host(inner, c.writing, [&] {
      before = DbFiles(dir);
      second = testing::RunFerrule(dir.path(), RunArgs("OTHER"));
      after = DbFiles(dir);
    });
    EXPECT_EQ(alone_code, tool(host));
    ExpectRefused(second,
                  *c.holder ? Holder(::getpid(), c.holder) : "another process that reads it",
                  before, after, dir, c.what);
    EXPECT_EQ(DbFiles(alone), DbFiles(dir));
  }
}

}  // namespace
}  // namespace ferrule
