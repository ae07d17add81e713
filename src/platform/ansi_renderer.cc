#include "platform/ansi_renderer.h"

#include "platform/cp437.h"

namespace ferrule {

namespace {

// Unchanged cells between two changed ones are written again when they are
// this few: cheaper than a cursor move, which takes six to eight bytes.
constexpr int kMaxGap = 3;

// ANSI colour numbers of the PC's colours 0-7: black, blue, green, cyan,
// red, magenta, brown, light grey.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class Painter {
 public:
  void Put(int col, int row, const Cell& cell) {
    if (col != cursor_col_ || row != cursor_row_) out_ += CursorTo(col, row);
    if (cell.attr != attr_) {
      out_ += SgrOf(cell.attr);
      attr_ = cell.attr;
    }
    AppendCp437AsUtf8(cell.ch, out_);
    cursor_row_ = row;
    // With automatic wrap off the cursor stays on the last column; whatever
    // a terminal does there, the next cell gets a move of its own.
    cursor_col_ = col < Screen::kCols ? col + 1 : -1;
  }

  void Raw(const char* bytes) { out_ += bytes; }

  std::string Finish() {
    if (!out_.empty()) out_ += "\x1b[0m";  // SGR reset: the terminal's own colours again
    return std::move(out_);
  }

 private:
  std::string out_;
  int cursor_col_ = -1, cursor_row_ = -1;  // unknown at the start
  int attr_ = -1;
};

}  // namespace

CellGrid GridOf(const Screen& screen) {
  CellGrid grid;
  for (int r = 0; r < Screen::kRows; ++r)
    for (int c = 0; c < Screen::kCols; ++c) grid[r][c] = screen.At(c + 1, r + 1);
  return grid;
}

std::string SgrOf(uint8_t attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  std::string sgr = "\x1b[0;";  // CSI SGR, everything reset first
  sgr += std::to_string(fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8]);  // foreground
  sgr += ';';
  sgr += std::to_string(40 + kAnsiColour[bg]);  // background
  if (attr & 0x80) sgr += ";5";                 // blink
  sgr += 'm';
  return sgr;
}

std::string CursorTo(int col, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";  // CUP
}

std::string RenderChanges(const CellGrid& shown, const CellGrid& wanted) {
  Painter painter;
  for (int r = 0; r < Screen::kRows; ++r) {
    const auto& before = shown[r];
    const auto& after = wanted[r];
    int c = 0;
    while (c < Screen::kCols) {
      if (before[c] == after[c]) {
        ++c;
        continue;
      }
      // A run: from this changed cell to the last changed one that follows
      // with gaps of at most kMaxGap unchanged cells.
      int last = c;
      for (int k = c + 1; k < Screen::kCols && k - last <= kMaxGap + 1; ++k)
        if (before[k] != after[k]) last = k;
      for (int k = c; k <= last; ++k) painter.Put(k + 1, r + 1, after[k]);
      c = last + 1;
    }
  }
  return painter.Finish();
}

std::string RenderFull(const CellGrid& wanted) {
  Painter painter;
  painter.Raw("\x1b[0m\x1b[2J");  // SGR reset, then erase the whole display
  for (int r = 0; r < Screen::kRows; ++r)
    for (int c = 0; c < Screen::kCols; ++c) painter.Put(c + 1, r + 1, wanted[r][c]);
  return painter.Finish();
}

}  // namespace ferrule
