// The binary given a FIFO, a device or a directory where it reads or writes
// a file: it ends at once with a clear line on standard error, never waits.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;

// Long enough for a slow sanitizer build, short enough that a hang fails.
constexpr int kTimeoutMs = 30000;

// Each value is a kind of path that is no regular file. The words for it in the expected messages
// are "a FIFO", "a directory" and "a character device".
enum class Kind { kFifo, kDirectory, kDevNull };

// Puts a special file in place of whatever stands at `path`. A failed ASSERT_EQ here returns from
// this helper only, so the calling test still goes on to its own checks.
void MakeSpecial(const std::string& path, Kind kind) {
  // mkfifo and create_symlink fail on a name that exists, so a file written earlier has to go
  // first. Removing a missing name does nothing.
  std::filesystem::remove(path);
  switch (kind) {
    case Kind::kFifo: ASSERT_EQ(0, ::mkfifo(path.c_str(), 0666)); break;
    case Kind::kDirectory: std::filesystem::create_directory(path); break;
    // Following the link leads to the character device, which is what the REP.DIF case expects to
    // be named.
    case Kind::kDevNull: std::filesystem::create_symlink("/dev/null", path); break;
  }
}

TEST(SpecialFilesTest, EveryFileOfARunMustBeARegularFile) {
  struct Case {
    const char* name;  // the file that is not a regular file
    Kind kind;
    bool database;  // the run uses the used-records database
    int code;
    const char* err;  // what standard error says
  } kCases[] = {
      {"REP.DAT", Kind::kFifo, false, 5, "ferrule: REP.DAT: a FIFO, not a regular file (exit 5)\n"},
      {"REP.DAT", Kind::kDirectory, false, 5,
       "ferrule: REP.DAT: a directory, not a regular file (exit 5)\n"},
      {"ORRIS.INI", Kind::kFifo, false, 5,
       "ferrule: ORRIS.INI: a FIFO, not a regular file (exit 5)\n"},
      {"REP.DIF", Kind::kFifo, false, 5,
       "ferrule: creating REP.DIF: a FIFO, not a regular file (I/O error 5) (exit 5)\n"},
      {"REP.DIF", Kind::kDevNull, false, 5,
       "ferrule: creating REP.DIF: a character device, not a regular file (I/O error 5) (exit "
       "5)\n"},
      {"REP.LOG", Kind::kFifo, false, 5,
       "ferrule: creating REP.LOG: a FIFO, not a regular file (I/O error 5) (exit 5)\n"},
      {"HAVEUSED.DBT", Kind::kFifo, true, 99,
       "ferrule: cannot open or create HAVEUSED.DBT: a FIFO, not a regular file (exit 99)\n"},
      // An index file the run would create, as one it would open.
      {"HAVEUSED.IX1", Kind::kFifo, true, 99,
       "ferrule: HAVEUSED.IX1: a FIFO, not a regular file; the used-records database HAVEUSED "
       "is not used (exit 99)\n"},
  };
  for (const Case& c : kCases) {
    testing::TempDir dir;
    testing::HelpContents help;
    help.fields = {{"Name", 1, 1, 10, 'U'}};
    if (c.database) {
      help.use_index = "TRUE";
      help.index_count = 1;
    }
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    testing::WriteFile(dir.File("REP.DAT"), CrLf({"smith", "jones"}));
    MakeSpecial(dir.File(c.name), c.kind);
    testing::RunningFerrule run(dir.path(), {"--no-wait", "--keys", "YYNY", "REP"});
    testing::BinaryResult r = run.Wait(kTimeoutMs);
    EXPECT_EQ(c.code, r.exit_code) << c.name << ": " << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.err)) << c.name << ": " << r.err;
  }
}

// The numbered line files of a run with two listings.
TEST(SpecialFilesTest, NumberedLineFileThatIsAFifoIsRefused) {
  testing::TempDir dir;
  testing::HelpContents help;
  // Two keys make two listings, read from REP.1 and REP.2. REP.1 is a regular file, so the refusal
  // has to come from the second one.
  help.keys = {{"Key 1", 0, 1, 3, 'T'}, {"Key 2", 0, 1, 3, 'T'}};
  help.fields = {{"Name", 1, 1, 10, 'U'}};
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.1"), CrLf({"smith"}));
  MakeSpecial(dir.File("REP.2"), Kind::kFifo);
  testing::RunningFerrule run(dir.path(), {"--no-wait", "--keys", "YY", "REP"});
  testing::BinaryResult r = run.Wait(kTimeoutMs);
  EXPECT_EQ(5, r.exit_code) << r.err;
  EXPECT_EQ("ferrule: REP.2: a FIFO, not a regular file (exit 5)\n", r.err);
}

// A file to be written that is a second name (a hard link) of a file the run
// is reading: emptying it would take the report or a listing from under the
// reader, and the run would end as if the report had been short. Of one it
// is writing: the two would write over each other (the split's listings, and
// then the report deleted).
TEST(SpecialFilesTest, FileToBeWrittenThatIsAFileHeldOpenIsRefused) {
  struct Case {
    const char* first;   // the report REP.DAT, or a file of the run's own
    const char* second;  // a second name of it
    int listings;        // with Break on, the listings the report is split into; 0 Break off
    const char* err;
  } kCases[] = {
      {"REP.DAT", "REP.LOG", 0,
       "ferrule: creating REP.LOG: the same file as REP.DAT, which is being read, not written "
       "(I/O error 5) (exit 5)\n"},
      {"REP.DAT", "REP.DIF", 0,
       "ferrule: creating REP.DIF: the same file as REP.DAT, which is being read, not written "
       "(I/O error 5) (exit 5)\n"},
      {"REP.DAT", "REP.1", 1,
       "ferrule: creating REP.1: the same file as REP.DAT, which is being read, not written "
       "(I/O error 5) (exit 5)\n"},
      {"REP.1", "REP.2", 2,
       "ferrule: creating REP.2: the same file as REP.1, which is being written, not written "
       "(I/O error 5) (exit 5)\n"},
      {"REP.LOG", "REP.DIF", 0,
       "ferrule: creating REP.DIF: the same file as REP.LOG, which is being written, not "
       "written (I/O error 5) (exit 5)\n"},
  };
  for (const Case& c : kCases) {
    testing::TempDir dir;
    testing::HelpContents help;
    if (c.listings == 2) help.keys = {{"Key 1", 0, 1, 3, 'T'}, {"Key 2", 0, 1, 3, 'T'}};
    help.fields = {{"Name", 1, 1, 10, 'U'}};
    help.brk = c.listings > 0 ? "TRUE" : "FALSE";
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    const std::string report =
        c.listings == 0 ? CrLf({"smith"})
        : c.listings == 1
            ? CrLf({"HEADING", "\f", "smith", "START REPORT"})
            : CrLf({"HEADING", "\f", "smith", "START REPORT", "\f", "jones", "START REPORT"});
    testing::WriteFile(dir.File("REP.DAT"), report);
    if (std::string(c.first) != "REP.DAT") testing::WriteFile(dir.File(c.first), "old");
    std::filesystem::create_hard_link(dir.File(c.first), dir.File(c.second));
    testing::RunningFerrule run(dir.path(), {"--no-wait", "--keys", "YYYY", "REP"});
    testing::BinaryResult r = run.Wait(kTimeoutMs);
    EXPECT_EQ(5, r.exit_code) << c.second << ": " << r.err;
    EXPECT_EQ(c.err, r.err) << c.second;
    EXPECT_EQ(report, testing::ReadFile(dir.File("REP.DAT"))) << c.second;
  }
}

TEST(SpecialFilesTest, CheckOfADataFileThatIsAFifoEndsAtOnce) {
  testing::TempDir dir;
  MakeSpecial(dir.File("DB.DBT"), Kind::kFifo);
  testing::BinaryResult r = testing::RunFerrule(dir.path(), {"--check-db", "DB"});
  // The check reports on standard output and ends with 2, unlike the runs above, which write to
  // standard error and end with 5.
  EXPECT_EQ(2, r.exit_code);
  EXPECT_NE(std::string::npos,
            r.out.find("cannot be opened: a FIFO, not a regular file (DOS error 5)"))
      << r.out;
}

TEST(SpecialFilesTest, ScreensFifoThatNobodyReadsEndsAtOnce) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText({}));
  MakeSpecial(dir.File("SCREENS"), Kind::kFifo);
  // No REP.DAT is written, yet the expected error is about SCREENS, so the screens file has to be
  // refused before the missing report matters.
  testing::RunningFerrule run(dir.path(), {"--no-wait", "--screens", "SCREENS", "REP"});
  testing::BinaryResult r = run.Wait(kTimeoutMs);
  EXPECT_EQ(5, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("screens file SCREENS: a FIFO that nobody reads"))
      << r.err;
}

}  // namespace
}  // namespace ferrule
