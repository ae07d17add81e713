/*
 * Checks the DOS name functions on tables of cases, then PosixFiles on real files in a temporary
 * directory. The file tests pass DOS names in, so they exercise lookup without regard to case,
 * error codes and wildcard search against an actual host directory.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_files.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

TEST(DosPathTest, HostPathDropsDriveAndTurnsBackslashes) {
  struct Case {
    const char* dos;
    const char* host;
  } kCases[] = {
      {"C:\\DATA\\REP.TXT", "/DATA/REP.TXT"}, {"REP.TXT", "REP.TXT"},
      {"DATA\\REP.TXT", "DATA/REP.TXT"},      {"A:REP.TXT", "REP.TXT"},
      {"\\DATA\\REP.TXT", "/DATA/REP.TXT"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.host, HostPathOf(c.dos)) << c.dos;
  EXPECT_EQ("C:\\tmp\\x", DosPathOf("/tmp/x"));
}

// REP?.TXT takes REP.TXT because ? may match nothing past the end of the name; REP* refuses
// REPORT.TXT because a pattern without a dot asks for an empty extension.
TEST(DosPathTest, WildcardFollowsDosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } kCases[] = {
      {"REP*.*", "REPORT.STD", true},   {"REP*.*", "rep", true},
      {"REP*.*", "XREPORT.STD", false}, {"*.INI", "orris.ini", true},
      {"*.INI", "ORRIS.INX", false},    {"REP?.TXT", "REP.TXT", true},
      {"REP?.TXT", "REP1.TXT", true},   {"REP?.TXT", "REP12.TXT", false},
      {"REP*", "REPORT.TXT", false},    {"*.*", "README", true},
      {"R*T.TXT", "REPORT.TXT", true},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.match, DosWildcardMatch(c.pattern, c.name)) << c.pattern << " " << c.name;
}

TEST(PosixFilesTest, NameInOtherCaseIsUsedForReadingAndReplacing) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("report.txt"), "old");
  PosixFiles files(dir.path());
  std::unique_ptr<HostFile> f;
  ASSERT_EQ(0, files.Open("REPORT.TXT", OpenMode::kCreate, &f).code());
  ASSERT_EQ(0, f->Write("new", 3).code());
  ASSERT_EQ(0, f->Close().code());
  // The new content must land in the existing report.txt, with no second file beside it under the
  // requested spelling.
  EXPECT_EQ("new", testing::ReadFile(dir.File("report.txt")));
  EXPECT_FALSE(testing::FileThere(dir.File("REPORT.TXT")));
  // 2 is kDosFileNotFound and 3 kDosPathNotFound: a missing directory is told apart from a missing
  // file.
  EXPECT_EQ(2, files.Open("MISSING.TXT", OpenMode::kRead, &f).code());
  EXPECT_EQ(3, files.Open("NODIR\\X.TXT", OpenMode::kRead, &f).code());
}

TEST(PosixFilesTest, FindListsOrdinaryVisibleFilesSorted) {
  testing::TempDir dir;
  for (const char* n : {"REP2.STD", "REP1.STD", ".REP3.STD", "OTHER.STD"})
    testing::WriteFile(dir.File(n), "x");
  // This name fits REP*.* too, so only its being a directory keeps it out of the result.
  std::filesystem::create_directory(dir.File("REPDIR.STD"));
  PosixFiles files(dir.path());
  EXPECT_EQ((std::vector<std::string>{"REP1.STD", "REP2.STD"}), files.Find("REP*.*", 20));
  // With room for one entry the first by name is returned, although REP2.STD was written earlier.
  EXPECT_EQ((std::vector<std::string>{"REP1.STD"}), files.Find("REP*.*", 1));
  std::string dos_dir = DosPathOf(dir.path());
  EXPECT_EQ(dos_dir, files.CurrentDirectory());
  // A full DOS path with a lower-case pattern finds the same two files.
  EXPECT_EQ(2u, files.Find(dos_dir + "\\rep*.std", 20).size());
}

}  // namespace
}  // namespace ferrule
