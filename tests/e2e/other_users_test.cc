// A run as root beside another user (nobody, 65534) who may write some of
// the directories it works in: a directory whose group may write it is as
// shared as a sticky one; the report is not read through a link that user
// made; the outputs are no more readable than the report; the screens
// file, the title program and the lock file are not theirs to use. The
// other user's files and processes need root to be made, as CI runs the
// tests.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr const char* kVictimText = "a file outside the run's directory\n";
constexpr const char* kSecretText = "C0000009V0000009 a line only root may read\r\n";

void WriteRun(const testing::TempDir& dir, const std::string& use_index = "TRUE") {
  testing::HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 9, 8, 'T'}};
  help.use_index = use_index;
  help.index_count = 3;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"C0000001V0000001", "C0000002V0000002"}));
}

std::vector<std::string> RunArgs() { return {"--no-wait", "--keys", "YYN", "REP"}; }

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class OtherUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    ::umask(022);
    testing::WriteFile(outside.File("VICTIM"), kVictimText);
  }

  // The run's directory as one that nobody may write too: by its group,
  // or by everybody (sticky, as /tmp).
  void Share(bool by_group) {
    if (by_group) {
      ASSERT_EQ(0, ::chown(dir.path().c_str(), 0, kNoGroup));
    }
    ASSERT_EQ(0, ::chmod(dir.path().c_str(), by_group ? 02770 : 01777));
  }

  // `name` made by nobody: a link to `target`, or a file of `bytes`.
  void Plant(const std::string& name, const std::string& target, const std::string& bytes = {}) {
    if (!target.empty())
      std::filesystem::create_symlink(target, dir.File(name));
    else
      testing::WriteFile(dir.File(name), bytes);
    ASSERT_EQ(0, ::lchown(dir.File(name).c_str(), kNobody, kNoGroup));
  }

  testing::TempDir dir, outside;
};

TEST_F(OtherUserTest, ScreensFileTheyPlantedIsNotWritten) {
  struct Case {
    bool link;
    const char* err;
  } kCases[] = {
      {true, "ferrule: screens file s.txt: a symbolic link, not written (I/O error 5) (exit 5)\n"},
      {false,
       "ferrule: screens file s.txt: owned by another user in a directory others can write, not "
       "written (I/O error 5) (exit 5)\n"},
  };
  WriteRun(dir, "FALSE");
  Share(false);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.link ? "a link" : "a file");
    std::filesystem::remove(dir.File("s.txt"));
    Plant("s.txt", c.link ? outside.File("VICTIM") : "", "theirs\n");
    const testing::BinaryResult r =
        testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "--screens", "s.txt", "REP"});
    EXPECT_EQ(5, r.exit_code) << r.err;
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ(kVictimText, testing::ReadFile(outside.File("VICTIM")));
    if (!c.link) {
      EXPECT_EQ("theirs\n", testing::ReadFile(dir.File("s.txt")));
    }
  }
}

// A directory of group nogroup that its group may write: nobody, in that
// group, may plant files there as in /tmp.
TEST_F(OtherUserTest, GroupWritableDirectoryIsShared) {
  struct Case {
    const char* name;
    int code;
    const char* err;
  } kCases[] = {
      {"REP.DIF", 5,
       "ferrule: creating REP.DIF: owned by another user in a directory others can write, not "
       "written (I/O error 5) (exit 5)\n"},
      {"REP.LOG", 5,
       "ferrule: creating REP.LOG: owned by another user in a directory others can write, not "
       "written (I/O error 5) (exit 5)\n"},
      {"HAVEUSED.DBT", 99,
       "ferrule: HAVEUSED.DBT: owned by another user in a directory others can write; the "
       "used-records database HAVEUSED is not used (exit 99)\n"},
      {"HAVEUSED.IX1", 99,
       "ferrule: HAVEUSED.IX1: owned by another user in a directory others can write; the "
       "used-records database HAVEUSED is not used (exit 99)\n"},
  };
  WriteRun(dir);
  Share(true);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("HAVEUSED") ||
          (e.path().filename().string().starts_with("REP.") && e.path().extension() != ".DAT"))
        std::filesystem::remove(e.path());
    Plant(c.name, "", "planted");
    const testing::BinaryResult r = testing::RunFerrule(dir.path(), RunArgs());
    EXPECT_EQ(c.code, r.exit_code) << r.err;
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ("planted", testing::ReadFile(dir.File(c.name)));
  }
  // Root's own files there are used as before.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() != ".DAT" && e.path().extension() != ".INI")
      std::filesystem::remove(e.path());
  const testing::BinaryResult r = testing::RunFerrule(dir.path(), RunArgs());
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos, testing::ReadFile(dir.File("REP.DIF")).find("C0000002"));
}

TEST_F(OtherUserTest, NumberedLineFileTheyPlantedInAGroupDirectoryIsNotWritten) {
  const std::string examples = testing::SourceDir() + "/examples";
  for (const char* name : {"DEALER.TXT", "ORRIS.INI"})
    std::filesystem::copy_file(examples + "/" + name, dir.File(name));
  Share(true);
  Plant("DEALER.2", "", "planted");
  const testing::BinaryResult r =
      testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YYY", "DEALER"});
  EXPECT_EQ(5, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("DEALER.2: owned by another user in a directory others can write"))
      << r.err;
  EXPECT_EQ("planted", testing::ReadFile(dir.File("DEALER.2")));
}

// The report through a link nobody made, to a file only root may read: in
// a directory others can write, the link is not followed (whether or not
// the kernel would: neither directory here is sticky). A link of root's
// own there is.
TEST_F(OtherUserTest, ReportThroughTheirLinkIsNotRead) {
  const std::string secret = outside.File("SECRET.DAT");
  testing::WriteFile(secret, kSecretText);
  ASSERT_EQ(0, ::chmod(secret.c_str(), 0600));
  for (bool by_group : {true, false}) {
    SCOPED_TRACE(by_group ? "group" : "everybody");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(e.path());
    WriteRun(dir, "FALSE");
    std::filesystem::remove(dir.File("REP.DAT"));
    if (by_group) {
      Share(true);
    } else {
      ASSERT_EQ(0, ::chmod(dir.path().c_str(), 0777));
    }
    Plant("REP.DAT", secret);
    const testing::BinaryResult r =
        testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "REP"});
    EXPECT_EQ(5, r.exit_code) << r.err;
    EXPECT_EQ(
        "ferrule: REP.DAT: a link another user made in a directory others can write, not read "
        "(exit 5)\n",
        r.err);
    EXPECT_FALSE(testing::FileThere(dir.File("REP.DIF")));
    EXPECT_FALSE(testing::FileThere(dir.File("REP.LOG")));
  }
  // Root's own link is followed, and what it makes is as private as the
  // file read.
  std::filesystem::remove(dir.File("REP.DAT"));
  std::filesystem::create_symlink(secret, dir.File("REP.DAT"));
  const testing::BinaryResult r =
      testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "REP"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos, testing::ReadFile(dir.File("REP.DIF")).find("C0000009"));
  EXPECT_EQ(0600u, ModeOf(dir.File("REP.DIF")));
}

// Each output keeps no permission for the group or for everybody that the
// report lacks: the numbered line files, the log and the output of the
// bundled example, split from a report of each mode. What the report
// grants, they keep (less the umask, as before).
TEST_F(OtherUserTest, OutputsAreNoMoreReadableThanTheReport) {
  const std::string examples = testing::SourceDir() + "/examples";
  struct Case {
    unsigned report, outputs;
  } kCases[] = {{0600, 0600}, {0640, 0640}, {0604, 0604}, {0644, 0644}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.report);
    testing::TempDir run;
    for (const char* name : {"DEALER.TXT", "ORRIS.INI"})
      std::filesystem::copy_file(examples + "/" + name, run.File(name));
    ASSERT_EQ(0, ::chmod(run.File("DEALER.TXT").c_str(), c.report));
    // An output of an earlier run, readable by all, is made as private too.
    testing::WriteFile(run.File("DEALER.DIF"), "earlier");
    ASSERT_EQ(0, ::chmod(run.File("DEALER.DIF").c_str(), 0644));
    const testing::BinaryResult r =
        testing::RunFerrule(run.path(), {"--no-wait", "--keys", "YYYN", "DEALER"});
    ASSERT_EQ(0, r.exit_code) << r.err;
    for (const char* name : {"DEALER.1", "DEALER.2", "DEALER.3", "DEALER.DIF", "DEALER.LOG"})
      EXPECT_EQ(c.outputs, ModeOf(run.File(name))) << name;
  }
}

// Title.EXE beside the program runs only from a place no other user could
// have put it: it and its directory are root's, and nobody else may write
// either.
TEST_F(OtherUserTest, TitleProgramRunsOnlyFromRootsOwnPlace) {
  struct Case {
    const char* what;
    unsigned dir_mode;
    gid_t dir_group;
    uid_t owner;
    unsigned mode;
    const char* why;  // nullptr: it runs
  } kCases[] = {
      {"root's", 0755, 0, 0, 0755, nullptr},
      {"in /tmp", 01777, 0, 0, 0755, "in a directory others can write"},
      {"in a group's", 02775, kNoGroup, 0, 0755, "in a directory others can write"},
      {"nobody's", 0755, 0, kNobody, 0755, "owned by another user"},
      {"writable by all", 0755, 0, 0, 0777, "writable by other users"},
  };
  WriteRun(dir, "FALSE");
  const std::string marker = outside.File("TITLE-RAN");
  const std::string binary = testing::FerruleBinary();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::TempDir tools;
    const std::string program = tools.File("ferrule");
    std::filesystem::copy_file(binary, program);
    ASSERT_EQ(0, ::chmod(program.c_str(), 0755));
    const std::string title = tools.File("Title.EXE");
    testing::WriteFile(title, "#!/bin/sh\necho ran >> " + marker + "\n");
    ASSERT_EQ(0, ::chown(title.c_str(), c.owner, 0));
    ASSERT_EQ(0, ::chmod(title.c_str(), c.mode));
    ASSERT_EQ(0, ::chown(tools.path().c_str(), 0, c.dir_group));
    ASSERT_EQ(0, ::chmod(tools.path().c_str(), c.dir_mode));
    std::filesystem::remove(marker);
    ASSERT_EQ(0, ::setenv("FERRULE_BIN", program.c_str(), 1));
    const testing::BinaryResult r =
        testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "REP"});
    ASSERT_EQ(0, ::setenv("FERRULE_BIN", binary.c_str(), 1));
    EXPECT_EQ(0, r.exit_code) << r.err;
    if (c.why == nullptr) {
      EXPECT_EQ("ran\n", testing::ReadFile(marker));
      EXPECT_EQ("", r.err);
    } else {
      EXPECT_FALSE(testing::FileThere(marker));
      EXPECT_EQ("ferrule: " + title + " not run: " + c.why + "\n", r.err);
    }
  }
}

// A child of nobody's that holds a shared lock on `path` for as long as
// the object lives, where it can open it at all.
class NobodyLock {
 public:
  explicit NobodyLock(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      char got = 'F';
      if (::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW);
        struct flock fl = {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0) got = 'L';
      }
      (void)!::write(ready[1], &got, 1);
      (void)!::read(release_[0], &got, 1);  // until the parent lets go
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char got = 'F';
    held_ = ::read(ready[0], &got, 1) == 1 && got == 'L';
    ::close(ready[0]);
  }
  ~NobodyLock() {
    ::close(release_[1]);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  NobodyLock(const NobodyLock&) = delete;
  NobodyLock& operator=(const NobodyLock&) = delete;
  bool held() const { return held_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

// A lock file left behind, readable by all (as a killed run used to leave
// it, or as any umask made it): nobody takes a shared lock on it and keeps
// it. Root's run, repair and check still have the database.
TEST_F(OtherUserTest, TheirLockOnALeftLockFileHoldsNothingUp) {
  WriteRun(dir);
  ASSERT_EQ(0, ::chmod(dir.path().c_str(), 0755));
  ASSERT_EQ(0, testing::RunFerrule(dir.path(), RunArgs()).exit_code);
  const std::string lock = dir.File("HAVEUSED.LCK");
  testing::WriteFile(lock, "pid 4242 on host office: a run\n");
  ASSERT_EQ(0, ::chmod(lock.c_str(), 0644));
  NobodyLock theirs(lock);
  ASSERT_TRUE(theirs.held());
  for (const std::vector<std::string>& args :
       {RunArgs(), std::vector<std::string>{"--check-db", "HAVEUSED"},
        std::vector<std::string>{"--repair-db", "HAVEUSED"}}) {
    SCOPED_TRACE(args[0]);
    const testing::BinaryResult r = testing::RunFerrule(dir.path(), args);
    EXPECT_EQ(0, r.exit_code) << r.err << r.out;
    EXPECT_EQ(std::string::npos, r.err.find("in use by")) << r.err;
  }
  EXPECT_FALSE(testing::FileThere(lock));
}

// A database path, a base name and a help file name longer than 55
// characters are used whole; one the file system cannot take is refused
// with its help-file line.
TEST(LongNamesTest, AreUsedWholeOrRefused) {
  testing::TempDir dir;
  const std::string shared = "shared_db_directory_for_all_dealers_of_the_north";
  std::filesystem::create_directory(dir.File(shared));
  testing::HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 9, 8, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 3;
  help.db_path = shared + "\\HAVEUSED";
  ASSERT_GT(help.db_path.size(), 55u);
  const std::string report_dir = "reports_of_the_north_region_for_the_first_quarter";
  std::filesystem::create_directory(dir.File(report_dir));
  const std::string help_name = report_dir + "\\translation_of_the_north_region.INI";
  ASSERT_GT(help_name.size(), 55u);
  testing::WriteFile(dir.File(report_dir + "/translation_of_the_north_region.INI"),
                     testing::HelpFileText(help));
  const std::string base = report_dir + "\\customers_of_the_quarter";
  ASSERT_GT(base.size() + 4, 55u);
  testing::WriteFile(dir.File(report_dir + "/customers_of_the_quarter.DAT"),
                     CrLf({"C0000001V0000001", "C0000002V0000002"}));
  const testing::BinaryResult r =
      testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YYN", base, help_name});
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_TRUE(testing::FileThere(dir.File(shared + "/HAVEUSED.DBT")));
  EXPECT_TRUE(testing::FileThere(dir.File(report_dir + "/customers_of_the_quarter.DIF")));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{report_dir, shared}), left);
  const testing::BinaryResult check = testing::RunFerrule(dir.path(), {"--check-help", help_name});
  EXPECT_NE(std::string::npos, check.out.find(shared + "\\HAVEUSED.DBT")) << check.out;

  // A name the file system cannot take: a last component of 256 bytes.
  help.db_path = std::string(252, 'd');
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"C0000001V0000001"}));
  const std::string refused = "ferrule: ORRIS.INI line 10: Database path too long (exit 10)\n";
  const testing::BinaryResult run = testing::RunFerrule(dir.path(), RunArgs());
  EXPECT_EQ(10, run.exit_code) << run.err;
  EXPECT_EQ(refused, run.err);
  const testing::BinaryResult checked =
      testing::RunFerrule(dir.path(), {"--check-help", "ORRIS.INI"});
  EXPECT_EQ(10, checked.exit_code) << checked.out;
  EXPECT_EQ(refused, checked.err);
  EXPECT_FALSE(testing::FileThere(dir.File("REP.DIF")));
}

}  // namespace
}  // namespace ferrule
