#ifndef FERRULE_PLATFORM_ANSI_RENDERER_H_
#define FERRULE_PLATFORM_ANSI_RENDERER_H_

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace ferrule {

// The cells of the 80x25 screen, row by row from the top.
using CellGrid = std::array<std::array<Cell, Screen::kCols>, Screen::kRows>;

// A copy of the screen's cells.
CellGrid GridOf(const Screen& screen);

// The ANSI select-graphic-rendition sequence for a text attribute: all
// attributes reset, then one of the 16 foreground colours (bright ones as
// 90-97), one of the 8 backgrounds, and blink for bit 7.
std::string SgrOf(uint8_t attr);

// The ANSI cursor move to a screen cell, counted from 1.
std::string CursorTo(int col, int row);

// The bytes that turn a terminal showing `shown` into one showing `wanted`
// (its top left 80x25 cells): a cursor move before each run of changed
// cells, an SGR wherever the attribute changes, every glyph as the UTF-8 of
// its code page 437 character, and attributes reset at the end. Nothing at
// all when the grids are equal. No cell ever sends a control byte. The
// terminal's cursor is left at no particular place.
std::string RenderChanges(const CellGrid& shown, const CellGrid& wanted);

// Clears the terminal and draws every cell of `wanted`, for the first paint
// and whenever what the terminal shows is not known.
std::string RenderFull(const CellGrid& wanted);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_ANSI_RENDERER_H_
