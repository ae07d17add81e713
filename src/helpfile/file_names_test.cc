/*
 * Checks how paths and command-line arguments become directories, base names and help file names.
 * The plain cases run through tables, with a new HelpRun for each case that needs a host, so
 * nothing carries over from one case to the next. The wildcard cases create files in the fixture's
 * directory, queue a key in host.keys before the call, and then look at the returned names and the
 * screen kept from the moment of the question.
 */
#include "helpfile/file_names.h"

#include <gtest/gtest.h>

#include "support/helpfile_test_fixture.h"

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
  for (const Case& c : kCases)
    EXPECT_EQ(c.directory, DirectoryOf(c.path, c.current)) << c.path << " in " << c.current;
}

TEST(BaseNameOfTest, UpperCasedNamePartOfAtMostEightCharacters) {
  struct Case {
    std::string_view path, name;
  };
  // In the fourth case the directory is dropped first, then .y, and longername.x is upper-cased
  // and cut to LONGERNA. The last name is written as two literals because a b directly after \xE4
  // would be read as another hexadecimal digit. Its byte E4 has to come through the upper-casing
  // unchanged.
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
  // These cases hold vectors and strings, so the table is const and not constexpr like the others.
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
    EXPECT_EQ(c.name, DetermineHelpFileName(c.args, c.previous, t.host, t.error)) << c.args.back();
    // No question may have been asked, since none of these names has an asterisk.
    EXPECT_TRUE(t.host.questions.empty()) << c.args.back();
  }
}

// The asterisk becomes *.INI, FIRST.INI is listed under A and SECOND.INI under B, and the
// lower-case b counts as B.
TEST(HelpFileNameTest, WildcardNameIsChosenByLetter) {
  HelpRun t;
  t.host.current_directory = "C:\\WORK";
  testing::WriteFile(t.dir.File("FIRST.INI"), "");
  testing::WriteFile(t.dir.File("SECOND.INI"), "");
  t.host.keys = "b";
  EXPECT_EQ("C:\\WORK\\SECOND.INI",
            DetermineHelpFileName({"REP", "*"}, "ORRIS.INI", t.host, t.error));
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
  // The base name keeps the case and directory of the argument; only the input name is upper-cased
  // and without directory.
  for (const Case& c : kCases) {
    HelpRun t;
    const RunNames names = DetermineBaseName(c.arg, t.host, t.error);
    EXPECT_EQ(c.base, names.base_name) << c.arg;
    EXPECT_EQ(c.input, names.input_name) << c.arg;
    EXPECT_FALSE(names.go_again) << c.arg;
  }
}

TEST(BaseNameTest, WildcardSelectsAFileAndOffersGoAgain) {
  HelpRun t;
  t.host.current_directory = "C:\\WORK";
  testing::WriteFile(t.dir.File("REPORT.STD"), "");
  testing::WriteFile(t.dir.File("OTHER.STD"), "");
  t.host.keys = "A";
  const RunNames names = DetermineBaseName("REP*", t.host, t.error);
  EXPECT_EQ("C:\\WORK\\REPORT", names.base_name);
  EXPECT_EQ("REPORT", names.input_name);
  EXPECT_TRUE(names.go_again);
  // ASSERT stops the test here, because the next lines read element 0 of the list.
  ASSERT_EQ(1u, t.host.screens_at_keys.size());
  EXPECT_EQ("A REPORT.STD", MainRow(t.host.screens_at_keys[0], 1));  // REP*.* matched
  // OTHER.STD does not match the pattern, so the second row stays empty.
  EXPECT_EQ("", MainRow(t.host.screens_at_keys[0], 2));
}

// The base name is cut after the selection has put the directory in front, so the full stop in
// MY.DIR must not count as the start of an extension.
TEST(BaseNameTest, FullStopInADirectoryIsNoExtensionOfTheChosenName) {
  HelpRun t;
  t.host.keys = "A";  // no such directory: the letter gives the directory alone
  const RunNames names = DetermineBaseName("C:\\MY.DIR\\REP*", t.host, t.error);
  EXPECT_EQ("C:\\MY.DIR\\", names.base_name);
  EXPECT_EQ("", names.input_name);
}

}  // namespace
}  // namespace ferrule
