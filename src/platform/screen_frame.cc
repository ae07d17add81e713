/*
 * Draws a box through ordinary Screen writes, choosing six line characters by style and then
 * writing the top edge, the blank rows between two verticals, and the bottom edge.
 */
#include "platform/screen_frame.h"

#include <string>

namespace ferrule {

namespace {

struct FrameChars {
  char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

FrameChars CharsOf(FrameLines lines) {
  if (lines == FrameLines::kDouble) return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
  return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
}

}  // namespace

void DrawFrame(Screen& screen, int left, int top, int right, int bottom, FrameLines lines,
               uint8_t attr) {
  const FrameChars c = CharsOf(lines);
  screen.Window(1, 1, Screen::kCols, Screen::kRows);
  screen.SetTextAttr(attr);
  // The two corners complete the row: columns 10 to 20 take 9 + 2 = 11 characters. `right` must be
  // greater than `left`, or the count turns negative and becomes a huge size_t.
  const std::string bar(static_cast<size_t>(right - left - 1), c.horizontal);
  const std::string inside(static_cast<size_t>(right - left - 1), ' ');
  screen.GotoXY(left, top);
  screen.Write(c.top_left + bar + c.top_right);
  for (int row = top + 1; row < bottom; ++row) {
    screen.GotoXY(left, row);
    screen.Write(c.vertical + inside + c.vertical);
  }
  screen.GotoXY(left, bottom);
  screen.Write(c.bottom_left + bar + c.bottom_right);
}

}  // namespace ferrule
