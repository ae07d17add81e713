/*
 * Checks the Screen class purely in memory: writes go in through a window, and the cells, cursor
 * and attribute are read back in screen coordinates.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ferrule {
namespace {

// Columns `from` to `to` count from 1 and both are included: 20 to 59 is offset 19, length 40.
std::string Row(const Screen& s, int row, int from, int to) {
  return s.RowBytes(row).substr(from - 1, to - from + 1);
}

TEST(ScreenTest, WriteWrapsAtWindowEdgeAndScrollsAtBottom) {
  Screen s;
  s.Window(20, 2, 59, 18);
  s.Write(std::string(39, 'a') + "bc");  // 41 characters in a 40-column window
  EXPECT_EQ(std::string(39, 'a') + "b", Row(s, 2, 20, 59));
  EXPECT_EQ("c", Row(s, 3, 20, 20));
  EXPECT_EQ(2, s.WhereX());
  EXPECT_EQ(2, s.WhereY());
  // The window has 17 rows, so this is its bottom one, screen row 18. The line end after "last"
  // scrolls "c" from row 3 to 2 and "last" from 18 to 17.
  s.GotoXY(1, 17);
  s.WriteLn("last");
  EXPECT_EQ("c", Row(s, 2, 20, 20));  // scrolled one row up
  EXPECT_EQ("last", Row(s, 17, 20, 23));
  EXPECT_EQ(' ', s.At(20, 18).ch);
  EXPECT_EQ(' ', s.At(19, 2).ch);  // nothing outside the window moved
}

TEST(ScreenTest, FullRowsWithoutLineEndsFillTheWindowExactly) {
  Screen s;
  s.Window(44, 14, 80, 22);
  // Eight full rows fill screen rows 14 to 21 of the nine; one more would scroll the first away.
  for (int i = 0; i < 8; ++i) s.Write(std::string(37, static_cast<char>('0' + i)));
  EXPECT_EQ(std::string(37, '0'), Row(s, 14, 44, 80));
  EXPECT_EQ(std::string(37, '7'), Row(s, 21, 44, 80));
  EXPECT_EQ(9, s.WhereY());  // the cursor waits on row 22
}

TEST(ScreenTest, ColoursClearAndInvalidPositions) {
  Screen s;
  s.SetTextAttr(kAttrNormal);
  s.TextColor(11);
  s.TextBackground(4);
  EXPECT_EQ(0x4B, s.TextAttr());
  s.SetTextAttr(kAttrWarning);
  s.TextBackground(0);
  // 140 is 0x8C: setting the background leaves the blink bit and the foreground 12 as they were.
  EXPECT_EQ(140, s.TextAttr());
  s.Window(10, 10, 20, 12);
  s.Write("xyz");
  s.GotoXY(2, 1);
  s.ClrEol();
  EXPECT_EQ("x          ", Row(s, 10, 10, 20));
  s.GotoXY(30, 1);  // outside the window: ignored
  EXPECT_EQ(2, s.WhereX());
  s.Window(50, 1, 40, 1);  // invalid: ignored
  EXPECT_EQ(10, s.WindowLeft());
}

TEST(ScreenTest, SnapshotTextShowsCodePage437AsUtf8) {
  Screen s;
  s.Write("\xC9\xCD\xBB \xB0");
  std::string text = ScreenText(s);
  EXPECT_EQ("╔═╗ ░\n", text.substr(0, text.find('\n') + 1));
  // Empty rows still give a line end each.
  EXPECT_EQ(25, std::count(text.begin(), text.end(), '\n'));
}

}  // namespace
}  // namespace ferrule
