// Files the user did not mean to be written: a symbolic link where the run
// writes its output, log, numbered line files or database, and files that
// another user (nobody, 65534) planted in a directory everybody can write.
// Each is refused with one line, and nothing outside is written. The
// planted files need root to be made (chown), as CI runs the tests.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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
constexpr const char* kVictimText = "a file outside the run's directory\n";

// Each record is 16 characters that the two fields cut in half: columns 1 to 8 and 9 to 16, so
// "C0000001V0000001" gives C0000001 and V0000001. With the index on and a count of 3, the run
// keeps the HAVEUSED database with IX1 to IX3 that the tests below tamper with.
void WriteDbRun(const testing::TempDir& dir) {
  testing::HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 9, 8, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 3;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"C0000001V0000001", "C0000002V0000002"}));
}

// The answers are given ahead on the command line, so a run never waits for someone at the
// keyboard.
std::vector<std::string> RunArgs() { return {"--no-wait", "--keys", "YYN", "REP"}; }

// The victim already exists with known text, so a write that followed the link would show as
// changed bytes. An output or log that is a link ends with exit 5, a database file with 99, and
// the whole of stderr is compared, so a second message would fail too.
TEST(PlantedFilesTest, NoFileIsWrittenThroughALink) {
  struct Case {
    const char* name;
    int code;
    const char* err;
  } kCases[] = {
      {"REP.DIF", 5,
       "ferrule: creating REP.DIF: a symbolic link, not written (I/O error 5) (exit 5)\n"},
      {"REP.LOG", 5,
       "ferrule: creating REP.LOG: a symbolic link, not written (I/O error 5) (exit 5)\n"},
      {"HAVEUSED.IX1", 99,
       "ferrule: HAVEUSED.IX1: a symbolic link; the used-records database HAVEUSED is not used "
       "(exit 99)\n"},
      {"HAVEUSED.DBT", 99,
       "ferrule: HAVEUSED.DBT: a symbolic link; the used-records database HAVEUSED is not used "
       "(exit 99)\n"},
      {"HAVEUSED.OPN", 99,
       "ferrule: HAVEUSED.OPN: a symbolic link; the used-records database HAVEUSED is not used "
       "(exit 99)\n"},
  };
  for (const Case& c : kCases) {
    // New directories for each case keep one link from causing the refusal expected of the next.
    testing::TempDir dir, outside;
    WriteDbRun(dir);
    testing::WriteFile(outside.File("VICTIM"), kVictimText);
    std::filesystem::create_symlink(outside.File("VICTIM"), dir.File(c.name));
    const testing::BinaryResult r = testing::RunFerrule(dir.path(), RunArgs());
    EXPECT_EQ(c.code, r.exit_code) << c.name << ": " << r.err;
    EXPECT_EQ(c.err, r.err) << c.name;
    EXPECT_EQ(kVictimText, testing::ReadFile(outside.File("VICTIM"))) << c.name;
  }
}

// This uses the bundled report because it is split into numbered line files, and DEALER.2 is one
// of them. The link makes that name look taken, and the keys agree to overwriting, so the refusal
// has to hold even after the user has said yes.
TEST(PlantedFilesTest, NumberedLineFileThatIsALinkIsNotWritten) {
  testing::TempDir dir, outside;
  const std::string examples = testing::SourceDir() + "/examples";
  for (const char* name : {"DEALER.TXT", "ORRIS.INI"})
    std::filesystem::copy_file(examples + "/" + name, dir.File(name));
  testing::WriteFile(outside.File("VICTIM"), kVictimText);
  std::filesystem::create_symlink(outside.File("VICTIM"), dir.File("DEALER.2"));
  const testing::BinaryResult r =
      testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YYY", "DEALER"});  // overwrite: Y
  EXPECT_EQ(5, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("DEALER.2: a symbolic link, not written")) << r.err;
  EXPECT_EQ(kVictimText, testing::ReadFile(outside.File("VICTIM")));
  EXPECT_TRUE(testing::FileThere(dir.File("DEALER.TXT")));  // the report is kept
}

// Sets up a run in a directory open to all users, with the victim outside it. GoogleTest builds a
// new fixture for each test, so the directories are not shared between tests, only between the
// cases inside one. Skipping in SetUp also keeps the test body from running.
class SharedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's files needs root";
    WriteDbRun(dir);
    // The leading 1 is the sticky bit: everybody may create files here, but only a file's owner,
    // the directory's owner or root may remove or rename them.
    ASSERT_EQ(0, ::chmod(dir.path().c_str(), 01777));  // as /tmp
    testing::WriteFile(outside.File("VICTIM"), kVictimText);
  }

  // `name` made by nobody: a link to the victim, or a file of `bytes`.
  void Plant(const std::string& name, bool link, const std::string& bytes = {}) {
    // The name must be free, since create_symlink throws when it is taken. For a link, `bytes` is
    // not used.
    if (link)
      std::filesystem::create_symlink(outside.File("VICTIM"), dir.File(name));
    else
      testing::WriteFile(dir.File(name), bytes);
    // lchown changes the owner of the link itself; chown would follow it and give the victim away
    // instead.
    ASSERT_EQ(0, ::lchown(dir.File(name).c_str(), kNobody, kNobody));
  }

  testing::TempDir dir, outside;
};

// The expected text is matched as a prefix of stderr, which lets some cases give only the start of
// their line. Exit codes are only required to be nonzero.
TEST_F(SharedDirectoryTest, AnotherUsersLinksAndDatabaseFilesAreRefused) {
  struct Case {
    const char* name;
    bool link;
    const char* err;
  } kCases[] = {
      {"HAVEUSED.OPN", true, "ferrule: HAVEUSED.OPN: a symbolic link;"},
      {"HAVEUSED.IX2", true, "ferrule: HAVEUSED.IX2: a symbolic link;"},
      {"HAVEUSED.DBT", false,
       "ferrule: HAVEUSED.DBT: owned by another user in a directory others can write; the "
       "used-records database HAVEUSED is not used (exit 99)\n"},
      {"HAVEUSED.IX3", false, "ferrule: HAVEUSED.IX3: owned by another user"},
      {"HAVEUSED.LCK", false, "ferrule: cannot lock HAVEUSED.LCK: owned by another user"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's directory, so what the last one planted goes first. Removing a
    // link leaves its target alone, so the victim survives for the next case.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("HAVEUSED")) std::filesystem::remove(e.path());
    Plant(c.name, c.link, "planted");
    const testing::BinaryResult r = testing::RunFerrule(dir.path(), RunArgs());
    EXPECT_NE(0, r.exit_code) << r.err;
    EXPECT_EQ(0u, r.err.find(c.err)) << r.err;
    EXPECT_EQ(kVictimText, testing::ReadFile(outside.File("VICTIM")));
    // Reading through a link would give the victim's text, already compared above, so only plain
    // files are checked for their planted bytes.
    if (!c.link) {
      EXPECT_EQ("planted", testing::ReadFile(dir.File(c.name)));
    }
    // The refusal must come before the output is created, not after a partial run.
    EXPECT_FALSE(testing::FileThere(dir.File("REP.DIF")));
  }
}

TEST_F(SharedDirectoryTest, AnotherUsersFilesInOtherLetterCaseAreNotAdopted) {
  // A database of nobody's, in small letters, that would keep both records
  // out of the output were it taken for HAVEUSED.
  testing::TempDir theirs;
  WriteDbRun(theirs);
  // A real run builds the database, so the planted copy is a valid one that lists both records as
  // used. Garbage bytes could be turned down for their contents and prove nothing about the name.
  ASSERT_EQ(0, testing::RunFerrule(theirs.path(), {"--no-wait", "--keys", "YYN", "REP"}).exit_code);
  for (const char* ext : {"DBT", "IX1", "IX2", "IX3"}) {
    const std::string bytes = testing::ReadFile(theirs.File(std::string("HAVEUSED.") + ext));
    std::string lower = std::string("haveused.") + ext;
    // Only the extension still has capitals: "haveused.DBT" becomes "haveused.dbt". The cast to
    // unsigned char is there because tolower is undefined for negative values.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    Plant(lower, false, bytes);
  }
  const testing::BinaryResult r = testing::RunFerrule(dir.path(), RunArgs());
  EXPECT_EQ(0, r.exit_code) << r.err;
  // The second record reaching the output shows that the planted database was not consulted.
  EXPECT_NE(std::string::npos, testing::ReadFile(dir.File("REP.DIF")).find("C0000002"));
  EXPECT_TRUE(testing::FileThere(dir.File("HAVEUSED.DBT")));  // root's own, new
  struct stat st;
  // Owner and bytes are both checked, so the run may neither take the file over nor update it in
  // place.
  ASSERT_EQ(0, ::stat(dir.File("haveused.dbt").c_str(), &st));
  EXPECT_EQ(kNobody, st.st_uid);
  EXPECT_EQ(testing::ReadFile(theirs.File("HAVEUSED.DBT")),
            testing::ReadFile(dir.File("haveused.dbt")));
}

// The user's own outputs of an earlier run, whatever their permissions,
// are replaced as before.
TEST(PlantedFilesTest, OwnOutputsOthersCanWriteAreStillReplaced) {
  testing::TempDir dir;
  WriteDbRun(dir);
  for (const char* name : {"REP.DIF", "REP.LOG"}) {
    testing::WriteFile(dir.File(name), "from an earlier run");
    ASSERT_EQ(0, ::chmod(dir.File(name).c_str(), 0666));
  }
  const testing::BinaryResult r = testing::RunFerrule(dir.path(), RunArgs());
  EXPECT_EQ(0, r.exit_code) << r.err;
  const std::string dif = testing::ReadFile(dir.File("REP.DIF"));
  // The old file held only "from an earlier run", so finding this header entry shows that new
  // output was written.
  EXPECT_NE(std::string::npos, dif.find("TUPLES\r\n0,2   \r\n")) << dif;
}

// Unlike the outputs above, a database file is refused for its permissions alone, even when the
// user owns it. The repair must refuse it as well, with exit 1 and the reason on stdout, rather
// than rebuild from it.
TEST(PlantedFilesTest, ADatabaseFileOthersCanWriteIsRefused) {
  testing::TempDir dir;
  WriteDbRun(dir);
  ASSERT_EQ(0, testing::RunFerrule(dir.path(), RunArgs()).exit_code);
  const std::string before = testing::ReadFile(dir.File("HAVEUSED.IX1"));
  // Only the mode changes after a good run, so contents and owner cannot be what the next run
  // objects to.
  ASSERT_EQ(0, ::chmod(dir.File("HAVEUSED.IX1").c_str(), 0666));
  const testing::BinaryResult r = testing::RunFerrule(dir.path(), RunArgs());
  EXPECT_EQ(99, r.exit_code) << r.err;
  EXPECT_EQ(
      "ferrule: HAVEUSED.IX1: writable by other users; the used-records database HAVEUSED is not "
      "used (exit 99)\n",
      r.err);
  EXPECT_EQ(before, testing::ReadFile(dir.File("HAVEUSED.IX1")));
  const testing::BinaryResult repair = testing::RunFerrule(dir.path(), {"--repair-db", "HAVEUSED"});
  EXPECT_EQ(1, repair.exit_code) << repair.out;
  EXPECT_NE(std::string::npos, repair.out.find("Repair: not done: HAVEUSED.IX1: writable by "))
      << repair.out;
}

}  // namespace
}  // namespace ferrule
