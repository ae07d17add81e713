#include "platform/ansi_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrule {
namespace {

constexpr const char* kReset = "\x1b[0m";

TEST(AnsiRendererTest, EqualGridsGiveNothing) {
  Screen screen;
  screen.Write("same");
  EXPECT_EQ(RenderChanges(GridOf(screen), GridOf(screen)), "");
}

TEST(AnsiRendererTest, OneChangedCellIsMovedToAndDrawn) {
  Screen screen;
  CellGrid before = GridOf(screen);
  screen.SetTextAttr(kAttrNormal);
  screen.GotoXY(5, 2);
  screen.Write("A");
  EXPECT_EQ(RenderChanges(before, GridOf(screen)), "\x1b[2;5H\x1b[0;93;40mA\x1b[0m");
}

TEST(AnsiRendererTest, RunOfCellsSharesOneMoveAndOneColour) {
  Screen screen;
  CellGrid before = GridOf(screen);
  screen.SetTextAttr(kAttrFrame);
  screen.GotoXY(20, 19);
  screen.Write("Title");
  EXPECT_EQ(RenderChanges(before, GridOf(screen)), "\x1b[19;20H\x1b[0;97;44mTitle\x1b[0m");
}

TEST(AnsiRendererTest, SmallGapIsRewrittenLargeGapIsMovedOver) {
  CellGrid before{};
  CellGrid near = before;
  near[0][0] = Cell{'X', 14};
  near[0][4] = Cell{'Y', 14};  // three unchanged cells between
  EXPECT_EQ(RenderChanges(before, near),
            "\x1b[1;1H\x1b[0;93;40mX\x1b[0;37;40m   \x1b[0;93;40mY\x1b[0m");
  CellGrid far = before;
  far[0][0] = Cell{'X', 7};
  far[0][5] = Cell{'Y', 7};  // four unchanged cells between
  EXPECT_EQ(RenderChanges(before, far), "\x1b[1;1H\x1b[0;37;40mX\x1b[1;6HY\x1b[0m");
}

TEST(AnsiRendererTest, RowEndGetsAMoveToTheNextRow) {
  CellGrid before{};
  CellGrid after = before;
  after[2][78] = Cell{'a', 7};
  after[2][79] = Cell{'b', 7};
  after[3][0] = Cell{'c', 7};
  EXPECT_EQ(RenderChanges(before, after), "\x1b[3;79H\x1b[0;37;40mab\x1b[4;1Hc\x1b[0m");
}

TEST(AnsiRendererTest, AttributesBecomeSgr) {
  struct Case {
    uint8_t attr;
    const char* sgr;
  };
  const Case kCases[] = {
      {7, "\x1b[0;37;40m"},               // light grey on black
      {kAttrNormal, "\x1b[0;93;40m"},     // yellow on black
      {kAttrFrame, "\x1b[0;97;44m"},      // white on blue
      {kAttrWarning, "\x1b[0;91;40;5m"},  // blinking light red on black
      {kAttrLetter, "\x1b[0;30;45m"},     // black on magenta
      {0x4B, "\x1b[0;96;41m"},            // light cyan on red, the fatal box
      {0x06, "\x1b[0;33;40m"},            // brown
      {0x08, "\x1b[0;90;40m"},            // dark grey
      {0x71, "\x1b[0;34;47m"},            // blue on light grey
      {0xE2, "\x1b[0;32;43;5m"},          // blinking green on brown
  };
  for (const Case& c : kCases) EXPECT_EQ(SgrOf(c.attr), c.sgr) << int(c.attr);
}

TEST(AnsiRendererTest, GlyphsAreCodePage437AsUtf8) {
  CellGrid before{};
  CellGrid after = before;
  const uint8_t bytes[] = {0xDA, 0xC4, 0xBF, 0xCD, 0x07, 0x1B, 0x00, 0x81};
  for (int i = 0; i < 8; ++i) after[0][i] = Cell{bytes[i], 7};
  // A bell, an escape or a zero byte in a cell is drawn as its glyph and
  // never reaches the terminal as a control byte.
  EXPECT_EQ(RenderChanges(before, after),
            "\x1b[1;1H\x1b[0;37;40m\u250C\u2500\u2510\u2550\u2022\u2190 \u00FC\x1b[0m");
}

TEST(AnsiRendererTest, FullRepaintClearsAndDrawsEveryRow) {
  Screen screen;
  screen.SetTextAttr(kAttrNormal);
  screen.GotoXY(1, 25);
  screen.Write("end");
  std::string out = RenderFull(GridOf(screen));
  std::string first_row = "\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;37;40m" + std::string(80, ' ');
  EXPECT_EQ(out.substr(0, first_row.size()), first_row);
  std::string last_row = "\x1b[25;1H\x1b[0;93;40mend\x1b[0;37;40m" + std::string(77, ' ') + kReset;
  ASSERT_GE(out.size(), last_row.size());
  EXPECT_EQ(out.substr(out.size() - last_row.size()), last_row);
  size_t moves = 0;
  for (size_t pos = 0; (pos = out.find(";1H", pos)) != std::string::npos; ++pos) ++moves;
  EXPECT_EQ(moves, 25u);
}

}  // namespace
}  // namespace ferrule
