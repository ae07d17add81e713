/*
 * Drives SelectFile and AskLetter with queued keys against a directory of numbered files.
 * SelectRun creates the files and makes them appear under C:\WORK; each test then queues its keys,
 * makes the call and compares the returned path with the screen as it stood when the key was
 * awaited. The runs that end with X go through EndCode, which gives the test the end code in place
 * of a returned path.
 */
#include <gtest/gtest.h>

#include "helpfile/file_names.h"
#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

// The same byte as the bar that ListFiles writes in front of each file in the right column.
constexpr char kBar = '\xBA';

// A directory holding REP01.STD to REPnn.STD, seen as C:\WORK.
struct SelectRun : HelpRun {
  // The leading zero gives all names the same length, so alphabetical order is also numerical
  // order and file 12 belongs to the twelfth letter, L.
  explicit SelectRun(int files) {
    host.current_directory = "C:\\WORK";
    for (int i = 1; i <= files; ++i) {
      std::string name = std::string("REP") + (i < 10 ? "0" : "") + std::to_string(i) + ".STD";
      testing::WriteFile(dir.File(name), "");
    }
  }
  // at(0) throws if no key was ever awaited, so a test cannot read a screen that does not exist.
  const Screen& AtQuestion() const { return host.screens_at_keys.at(0); }
};

TEST(FileSelectionTest, TwelveFilesFillTheLeftColumnThenTheRight) {
  SelectRun t(12);
  t.host.keys = "L";
  EXPECT_EQ("C:\\WORK\\REP12.STD", SelectFile(t.host, t.error, "REP*.*"));
  const Screen& s = t.AtQuestion();
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(std::string(1, static_cast<char>('A' + i - 1)) + " REP0" + std::to_string(i) + ".STD",
              MainRow(s, i).substr(0, 11))
        << "file " << i;
  // The letter, a blank and the name take 11 columns; seven blanks fill up to column 18, and the
  // bar stands at 19.
  EXPECT_EQ("A REP01.STD" + std::string(7, ' ') + kBar + "J REP10.STD", MainRow(s, 1));
  EXPECT_EQ("B REP02.STD" + std::string(7, ' ') + kBar + "K REP11.STD", MainRow(s, 2));
  EXPECT_EQ(kBar + std::string("L REP12.STD"), MainRow(s, 3).substr(18));
  EXPECT_EQ("D REP04.STD", MainRow(s, 4));
  // Here the row is one of the whole screen: the main window begins at column 20 and row 2, so its
  // row 11 is screen row 12.
  EXPECT_EQ("Which File LETTER (X=Exit)? ", s.RowBytes(12).substr(19, 28));
  // Letters in black on magenta, the names in the normal colour.
  EXPECT_EQ(kAttrLetter, s.At(20, 2).attr);
  EXPECT_EQ(kAttrNormal, s.At(22, 2).attr);
  // Window column 20 is screen column 39.
  EXPECT_EQ(kAttrLetter, s.At(39, 2).attr);  // J, after the bar at column 19
  EXPECT_EQ("Which File LETTER (X=Exit)?", t.error.text);
}

TEST(FileSelectionTest, TwentyFiveFilesListOnlyTheFirstTwenty) {
  SelectRun t(25);
  t.host.keys = "T";
  EXPECT_EQ("C:\\WORK\\REP20.STD", SelectFile(t.host, t.error, "REP*.*"));
  const Screen& s = t.AtQuestion();
  // File 19 is the tenth in the right column, as nine files stand on the left.
  EXPECT_EQ(kBar + std::string("S REP19.STD"), MainRow(s, 10).substr(18));
  for (int row = 1; row <= 17; ++row)
    EXPECT_EQ(std::string::npos, MainRow(s, row).find("REP21")) << "row " << row;
}

// Return, 7 and Y are refused with one signal each, and c is taken as C: four waits for a key,
// three signals.
TEST(FileSelectionTest, LowerCaseChoosesAndOtherKeysOnlyBeep) {
  SelectRun t(3);
  t.host.keys = "\r7Yc";
  EXPECT_EQ("C:\\WORK\\REP03.STD", SelectFile(t.host, t.error, "REP*.*"));
  EXPECT_EQ(3u, t.host.signals.size());
  EXPECT_EQ(4u, t.host.questions.size());
}

TEST(FileSelectionTest, LetterBeyondTheListGivesTheDirectoryAlone) {
  SelectRun t(2);
  t.host.keys = "E";
  EXPECT_EQ("C:\\WORK\\", SelectFile(t.host, t.error, "REP*.*"));
}

// X must work with an empty list as well, or the user could not leave the question by ending the
// program.
TEST(FileSelectionTest, NoMatchListsNothingAndStillOffersExit) {
  SelectRun t(0);
  t.host.keys = "X";
  EXPECT_EQ(kAbnormalEndCode, t.EndCode([&] { (void)SelectFile(t.host, t.error, "NONE*.*"); }));
  const Screen& s = t.AtQuestion();
  for (int row = 1; row <= 10; ++row) EXPECT_EQ("", MainRow(s, row)) << "row " << row;
  EXPECT_EQ("Which File LETTER (X=Exit)?", MainRow(s, 11));
}

TEST(FileSelectionTest, ExitEndsThroughTheFatalBoxForThePattern) {
  SelectRun t(2);
  t.host.keys = "x";
  EXPECT_EQ(kAbnormalEndCode, t.EndCode([&] { (void)SelectFile(t.host, t.error, "REP*.*"); }));
  // The error number is still 0 and is shown in front of the text.
  EXPECT_EQ(" 0 Program aborted by user", t.BoxLastLine());
  EXPECT_EQ("REP*.*", t.fault.file);
}

// The line at row 14 is written before the selection and has to survive both the blanking before
// the list and the one after the choice.
TEST(FileSelectionTest, ChoiceBlanksTheUpperRowsAndLeavesTheRest) {
  SelectRun t(12);
  Screen& screen = t.host.screen();
  screen.GotoXY(1, 14);
  screen.Write("  Begin time:  9: 5: 0");
  t.host.keys = "A";
  (void)SelectFile(t.host, t.error, "REP*.*");
  for (int row = 1; row <= 13; ++row) EXPECT_EQ("", t.MainRowNow(row)) << "row " << row;
  EXPECT_EQ("  Begin time:  9: 5: 0", t.MainRowNow(14));
  EXPECT_EQ(1, screen.WhereX());
  EXPECT_EQ(1, screen.WhereY());
}

TEST(AskLetterTest, EchoesTheAllowedKeyAndEndsTheLine) {
  HelpRun t;
  // z is not allowed and gives the single signal; q is accepted, echoed and returned as Q.
  t.host.keys = "zq";
  EXPECT_EQ('Q', AskLetter(t.host, "Pick?", "PQ"));
  EXPECT_EQ("Pick? Q", t.MainRowNow(1));
  EXPECT_EQ(2, t.host.screen().WhereY());
  EXPECT_EQ(1u, t.host.signals.size());
}

}  // namespace
}  // namespace ferrule
