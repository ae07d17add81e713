#ifndef FERRULE_PLATFORM_SCREEN_FRAME_H_
#define FERRULE_PLATFORM_SCREEN_FRAME_H_

#include <cstdint>

#include "platform/screen.h"

namespace ferrule {

// The line drawing characters of a frame, code page 437.
enum class FrameLines {
  kSingle,  // 218 196 191 / 179 / 192 196 217
  kDouble,  // 201 205 187 / 186 / 200 205 188
};

// Draws a frame on the screen rectangle from (left, top) to (right, bottom),
// screen coordinates counted from 1, in `attr`, with its inside blank in
// the same attribute. Each row is placed at its position in the whole
// screen, so a frame drawn over a smaller window never scrolls it; the
// frame must not end in the screen's last cell (writing there scrolls the
// screen). Leaves the whole screen as the current window and `attr` as the
// current attribute.
void DrawFrame(Screen& screen, int left, int top, int right, int bottom, FrameLines lines,
               uint8_t attr);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_SCREEN_FRAME_H_
