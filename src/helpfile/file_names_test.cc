#include "helpfile/file_names.h"

#include <gtest/gtest.h>

#include "helpfile/helpfile_test_fixture.h"

namespace ferrule {
namespace {

TEST(DirectoryOfTest, DriveAndDirectoryWithFinalBackslash) {
  struct Case {
    std::string_view current, path, directory;
  };
  static constexpr Case kCases[] = {
      {"C:\\WORK", "C:\\DATA\\REP.TXT", "C:\\DATA\\"},
      {"C:\\WORK", "REP.TXT", "C:\\WORK\\"},
      {"C:\\WORK", "DATA\\REP.TXT", "C:DATA\\"},
      {"C:\\WORK", "\\DATA\\REP.TXT", "C:\\DATA\\"},
      {"C:\\WORK", "A:REP.TXT", "A:\\"},
      {"C:\\WORK", "A:\\X\\Y\\REP*.*", "A:\\X\\Y\\"},
      {"C:\\WORK", "", "C:\\WORK\\"},
      {"C:\\", "REP.TXT", "C:\\"},
      {"C:\\WORK", "C:\\FERRULE\\FERRULE.EXE", "C:\\FERRULE\\"},
  };
  for (const Case& c : kCases) {
    HelpRun t;
    t.host.current_directory = c.current;
    EXPECT_EQ(c.directory, DirectoryOf(t.run, c.path)) << c.path << " in " << c.current;
  }
}

TEST(BaseNameOfTest, UpperCasedNamePartOfAtMostEightCharacters) {
  struct Case {
    std::string_view path, name;
  };
  static constexpr Case kCases[] = {
      {"C:\\DATA\\REP", "REP"},
      {"rep.txt", "REP"},
      {"C:report.std", "REPORT"},
      {"C:\\MY.DIR\\longername.x.y", "LONGERNA"},
      {"C:\\MY.DIR\\REP", "REP"},
      {"", ""},
      {"C:\\DATA\\", ""},
      {"a\xE4"
       "b",
       "A\xE4"
       "B"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.name, BaseNameOf(c.path)) << c.path;
}

TEST(HelpFileNameTest, SecondArgumentWithIniAddedOrThePreviousName) {
  struct Case {
    std::vector<std::string> args;
    std::string previous, name;
  };
  const Case kCases[] = {
      {{"REP", "REPORT"}, "ORRIS.INI", "REPORT.INI"},
      {{"REP", "REPORT.CFG"}, "ORRIS.INI", "REPORT.CFG"},
      {{"REP"}, "ORRIS.INI", "ORRIS.INI"},
      {{"REP"}, "OTHER.INI", "OTHER.INI"},
      // A full stop in a directory is no extension.
      {{"REP", "C:\\MY.DIR\\HELP"}, "ORRIS.INI", "C:\\MY.DIR\\HELP.INI"},
      {{"REP", "/data/my.conf/ORRIS"}, "ORRIS.INI", "/data/my.conf/ORRIS.INI"},
      {{"REP", "./ORRIS"}, "ORRIS.INI", "./ORRIS.INI"},
      {{"REP", "../conf/ORRIS.CFG"}, "ORRIS.INI", "../conf/ORRIS.CFG"},
  };
  for (const Case& c : kCases) {
    HelpRun t;
    t.run.args = c.args;
    t.run.help_name = c.previous;
    DetermineHelpFileName(t.run);
    EXPECT_EQ(c.name, t.run.help_name) << c.args.back();
  }
}

TEST(HelpFileNameTest, WildcardNameIsChosenByLetter) {
  HelpRun t;
  t.host.current_directory = "C:\\WORK";
  testing::WriteFile(t.dir.File("FIRST.INI"), "");
  testing::WriteFile(t.dir.File("SECOND.INI"), "");
  t.run.args = {"REP", "*"};
  t.host.keys = "b";
  DetermineHelpFileName(t.run);
  EXPECT_EQ("C:\\WORK\\SECOND.INI", t.run.help_name);
}

TEST(BaseNameTest, WithoutWildcardOneRunAndTheNameBeforeItsFullStop) {
  struct Case {
    std::string_view arg, base, input;
  };
  static constexpr Case kCases[] = {
      {"REP.TXT", "REP", "REP"},
      {"C:\\DATA\\REP", "C:\\DATA\\REP", "REP"},
      {"c:\\data\\rep.txt", "c:\\data\\rep", "REP"},
      // The extension is the last component's: a full stop in a directory
      // name is none, so no file outside the directory named is read or made.
      {"C:\\MY.DIR\\REP", "C:\\MY.DIR\\REP", "REP"},
      {"/data/my.reports/DEALER", "/data/my.reports/DEALER", "DEALER"},
      {"/data/my.reports/DEALER.TXT", "/data/my.reports/DEALER", "DEALER"},
      {"./DEALER", "./DEALER", "DEALER"},
      {".\\DEALER.TXT", ".\\DEALER", "DEALER"},
  };
  for (const Case& c : kCases) {
    HelpRun t;
    t.run.args = {std::string(c.arg)};
    DetermineBaseName(t.run);
    EXPECT_EQ(c.base, t.run.base_name) << c.arg;
    EXPECT_EQ(c.input, t.run.input_name) << c.arg;
    EXPECT_FALSE(t.run.go_again) << c.arg;
  }
}

TEST(BaseNameTest, WildcardSelectsAFileAndOffersGoAgain) {
  HelpRun t;
  t.host.current_directory = "C:\\WORK";
  testing::WriteFile(t.dir.File("REPORT.STD"), "");
  testing::WriteFile(t.dir.File("OTHER.STD"), "");
  t.run.args = {"REP*"};
  t.run.go_again = false;
  t.host.keys = "A";
  DetermineBaseName(t.run);
  EXPECT_EQ("C:\\WORK\\REPORT", t.run.base_name);
  EXPECT_EQ("REPORT", t.run.input_name);
  EXPECT_TRUE(t.run.go_again);
  ASSERT_EQ(1u, t.host.screens_at_keys.size());
  EXPECT_EQ("A REPORT.STD", MainRow(t.host.screens_at_keys[0], 1));  // REP*.* matched
  EXPECT_EQ("", MainRow(t.host.screens_at_keys[0], 2));
}

TEST(BaseNameTest, FullStopInADirectoryIsNoExtensionOfTheChosenName) {
  HelpRun t;
  t.run.args = {"C:\\MY.DIR\\REP*"};
  t.host.keys = "A";  // no such directory: the letter gives the directory alone
  DetermineBaseName(t.run);
  EXPECT_EQ("C:\\MY.DIR\\", t.run.base_name);
  EXPECT_EQ("", t.run.input_name);
}

}  // namespace
}  // namespace ferrule
