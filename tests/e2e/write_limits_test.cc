// The real binary where the used-records database runs out of room: a
// file-size limit (ulimit -f) and a small ext4 file system of its own
// (loop-mounted, where this machine lets a test mount one). Either ends as
// a full disk ends: 101, one line, the output finished; after the rebuild
// the output and the database hold the same records, and the next run
// exports exactly the others. And a reader that goes away stops a tool's
// output quietly, with the code of an output it could not write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

// ID 1-6, last name 7-12, VIN 13-18, deal number 19-24, every key new.
std::string ReportText(int records) {
  std::string text;
  for (int i = 1; i <= records; ++i) {
    char line[64];
    const int n = (i * 7919) % 100000;
    std::snprintf(line, sizeof line, "C%05dN%05dV%05dD%05d\r\n", n, n, n, n);
    text += line;
  }
  return text;
}

testing::HelpContents Help(const std::string& db_path) {
  testing::HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 6, 'T'},
                 {"@Lname 2", 1, 7, 6, 'T'},
                 {"@Vin# 3|2", 1, 13, 6, 'T'},
                 {"@Deal# 4|3", 1, 19, 6, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 3;
  help.db_path = db_path;
  return help;
}

// The deal numbers of a DIF file's tuples (the fourth value of each).
std::vector<std::string> DifDeals(const std::string& dif) {
  std::vector<std::string> deals;
  for (size_t at = dif.find("BOT\r\n"); at != std::string::npos; at = dif.find("BOT\r\n", at + 1)) {
    size_t q = at;
    for (int value = 0; value < 4; ++value) q = dif.find("\r\n\"", q + 1);
    const size_t end = dif.find('"', q + 3);
    deals.push_back(dif.substr(q + 3, end - q - 3));
  }
  return deals;
}

// The deal numbers of a --dump-db listing (its fifth column).
std::vector<std::string> DumpDeals(const std::string& csv) {
  std::vector<std::string> deals;
  size_t at = csv.find('\n') + 1;  // past the header row
  while (at < csv.size()) {
    size_t end = csv.find('\n', at);
    if (end == std::string::npos) end = csv.size();
    std::string row = csv.substr(at, end - at);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    at = end + 1;
    size_t from = 0;
    for (int column = 0; column < 4; ++column) from = row.find(',', from) + 1;
    deals.push_back(row.substr(from, row.find(',', from) - from));
  }
  return deals;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class WriteLimitsTest : public ::testing::Test {
 protected:
  void Write(int records, const std::string& db_path) {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(Help(db_path)));
    testing::WriteFile(dir.File("FULL.DAT"), ReportText(records));
  }
  testing::BinaryResult Run() {
    // The confirmation pages and the re-run question; none is left for the
    // store's report, as in a script.
    return testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YYN", "FULL"});
  }

  // After a run that ended at the full disk: one line, the output
  // finished, and after the rebuild the database holds exactly the records
  // the output holds. Then the same report again exports exactly the
  // others. A database on a disk of its own is first moved to one with
  // room (`moved_to` in the work folder), as a user would.
  void ExpectExportedOnceEach(const testing::BinaryResult& r, std::string db, int records,
                              const std::string& moved_to = {}) {
    EXPECT_EQ(101, r.exit_code) << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("101")) << r.err;
    const std::string dif = testing::ReadFile(dir.File("FULL.DIF"));
    EXPECT_TRUE(dif.ends_with("-1,0\r\nEOD\r\n"));
    const std::vector<std::string> first = DifDeals(dif);
    ASSERT_GT(first.size(), 0u);
    if (!moved_to.empty()) {
      for (const char* ext : {".DBT", ".IX1", ".IX2", ".IX3", ".OPN"})
        if (fs::exists(db + ext)) fs::copy_file(db + ext, dir.File(moved_to + ext));
      db = moved_to;
    }
    ASSERT_EQ(0, testing::RunFerrule(dir.path(), {"--check-db", db}).exit_code);
    const testing::BinaryResult dump = testing::RunFerrule(dir.path(), {"--dump-db", db});
    ASSERT_EQ(0, dump.exit_code) << dump.err;
    EXPECT_EQ(Sorted(first), Sorted(DumpDeals(dump.out)));
    Write(records, db);
    const testing::BinaryResult again = Run();
    ASSERT_EQ(0, again.exit_code) << again.err;
    std::set<std::string> all(first.begin(), first.end());
    for (const std::string& deal : DifDeals(testing::ReadFile(dir.File("FULL.DIF"))))
      EXPECT_TRUE(all.insert(deal).second) << deal << " exported twice";
    EXPECT_EQ(static_cast<size_t>(records), all.size());
  }

  testing::TempDir dir;
};

// ulimit -f 48: the data file (91 bytes a record) meets the limit first,
// while the DIF (some 67 bytes a record) is still below it. The run used to
// be killed by SIGXFSZ (153), the DIF without its trailer.
TEST_F(WriteLimitsTest, FileSizeLimitEndsAsAFullDiskEnds) {
  constexpr int kRecords = 1000;
  Write(kRecords, "HAVEUSED");
  rlimit before{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &before));
  rlimit limit = before;
  limit.rlim_cur = 48 * 1024;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
  const testing::BinaryResult r = Run();
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &before));
  EXPECT_NE(std::string::npos, r.err.find("HAVEUSED.DBT")) << r.err;
  EXPECT_TRUE(testing::FileThere(dir.File("HAVEUSED.OPN")));
  ExpectExportedOnceEach(r, "HAVEUSED", kRecords);
}

// The database alone on a small ext4 disk, filled during the run and at
// the close.
TEST_F(WriteLimitsTest, SmallDiskOfItsOwn) {
  const std::string image = dir.File("disk.img"), mount = dir.File("mnt");
  fs::create_directory(mount);
  const std::string make = "truncate -s 4M " + image + " && mkfs.ext4 -q -F " + image +
                           " >/dev/null 2>&1 && mount -o loop " + image + " " + mount +
                           " >/dev/null 2>&1";
  if (::geteuid() != 0 || std::system(make.c_str()) != 0)
    GTEST_SKIP() << "no small file system can be mounted here (needs root, mkfs.ext4 and a "
                    "loop device); the file-size limit test covers the same end";
  struct Unmount {
    std::string mount;
    ~Unmount() { (void)std::system(("umount " + mount).c_str()); }
  } unmount{mount};
  const std::string db = mount + "/HAVEUSED";
  ASSERT_LE(db.size(), 55u);
  constexpr int kRecords = 40000;
  Write(kRecords, db);
  const testing::BinaryResult r = Run();
  ExpectExportedOnceEach(r, db, kRecords, "MOVED");
}

// The workbook at a file-size limit: its deflated rows go into the file at
// the same points on one thread and on many, so the run ends at the same
// record, with the same screen, log and workbook.
TEST(WorkbookLimitTest, EndsAtTheSameRecordWhateverTheThreads) {
  testing::HelpContents help = Help("HAVEUSED");
  help.use_index = "FALSE";
  help.index_count = 0;
  help.output_ext = ".XLSX";
  std::string screen[2], log[2], book[2];
  const char* threads[2] = {"1", "4"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(threads[k]);
    testing::TempDir dir;
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    testing::WriteFile(dir.File("FULL.DAT"), ReportText(30000));
    rlimit before{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &before));
    rlimit limit = before;
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
    const testing::BinaryResult r = testing::RunFerrule(
        dir.path(), {"--no-wait", "--keys", "YY", "--threads", threads[k], "FULL"});
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &before));
    EXPECT_EQ(101, r.exit_code) << r.err;
    EXPECT_EQ("ferrule: writing FULL.xlsx: disk write error (I/O error 101) (exit 101)\n", r.err);
    screen[k] = r.out.substr(0, r.out.find("Begin time"));
    log[k] = testing::ReadFile(dir.File("FULL.LOG"));
    book[k] = testing::ReadFile(dir.File("FULL.xlsx"));
  }
  EXPECT_EQ(screen[0], screen[1]);
  EXPECT_EQ(log[0], log[1]);
  EXPECT_EQ(book[0], book[1]);
}

// A reader that goes away: the dump stops, standard error stays empty, and
// the exit code is 101, the one for an output that cannot be written.
TEST_F(WriteLimitsTest, ClosedPipeEndsAToolQuietly) {
  Write(3000, "HAVEUSED");
  ASSERT_EQ(0, Run().exit_code);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--dump-db", "HAVEUSED"},
        std::vector<std::string>{"--draft-help", "FULL.DAT"}}) {
    SCOPED_TRACE(args.front());
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    ::close(fds[0]);
    testing::RunningFerrule tool(dir.path(), args, -1, fds[1]);
    ::close(fds[1]);
    const testing::BinaryResult r = tool.Wait(20000);
    EXPECT_EQ(101, r.exit_code);
    EXPECT_EQ("", r.err);
  }
}

// The modes that answer through standard output's buffer: an answer that
// never got out is no success, on a full device (one line) or to a reader
// that went away (quietly). A code that says something else keeps it.
TEST_F(WriteLimitsTest, AnAnswerThatCannotBeWrittenIsNoSuccess) {
  Write(30, "HAVEUSED");
  ASSERT_EQ(0, Run().exit_code);
  struct Case {
    std::vector<std::string> args;
    int code;  // on a full device or a closed pipe
  };
  const Case cases[] = {
      {{"--help"}, 101},
      {{"--version"}, 101},
      {{"--check-db", "HAVEUSED"}, 101},
      {{"--repair-db", "HAVEUSED"}, 101},
      {{"--check-help", "ORRIS.INI"}, 101},
      {{"--check-help", "ORRIS.INI", "FULL"}, 101},
      {{"--check-db", "ELSEWHERE"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_LE(0, full);
    testing::RunningFerrule on_full(dir.path(), c.args, -1, full);
    ::close(full);
    const testing::BinaryResult r = on_full.Wait(20000);
    EXPECT_EQ(c.code, r.exit_code);
    if (c.code == 101) {
      EXPECT_EQ("ferrule: standard output cannot be written (exit 101)\n", r.err);
    }
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    ::close(fds[0]);
    testing::RunningFerrule to_nobody(dir.path(), c.args, -1, fds[1]);
    ::close(fds[1]);
    const testing::BinaryResult gone = to_nobody.Wait(20000);
    EXPECT_EQ(c.code, gone.exit_code);
    if (c.code == 101) {
      EXPECT_EQ("", gone.err);
    }
  }
}

}  // namespace
}  // namespace ferrule
