/*
 * Turns window, cursor and text calls into changes of an 80x25 array of cells. Write stores runs
 * of ordinary characters itself and hands control characters and the last column to Put, which
 * calls LineFeed to move down or scroll. Window and cursor count from 1 and the array from 0, so a
 * cursor row becomes the index y1_ + cy_ - 2. Changes of cells move generation_, while moving the
 * cursor alone does not.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace ferrule {

Screen::Screen() {
  for (auto& row : cells_) row.fill(Cell{});
}

void Screen::Window(int x1, int y1, int x2, int y2) {
  // Cells are indexed without a bounds check, so this test and the one in GotoXY are what keep the
  // cursor inside the array.
  if (x1 < 1 || y1 < 1 || x2 > kCols || y2 > kRows || x1 > x2 || y1 > y2) return;
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  cx_ = 1;
  cy_ = 1;
}

void Screen::GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > x2_ - x1_ + 1 || y > y2_ - y1_ + 1) return;
  cx_ = x;
  cy_ = y;
}

// Replaces the blink bit along with the foreground, so a colour without 128 ends blinking;
// TextBackground keeps both. From attribute 14, colour 11 gives 0x0B, and background 4 then gives
// 0x4B.
void Screen::TextColor(int color) { attr_ = static_cast<uint8_t>((attr_ & 0x70) | (color & 0x8F)); }

void Screen::TextBackground(int color) {
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4));
}

void Screen::SetCell(int col, int row, Cell c) {
  Cell& cell = cells_[row - 1][col - 1];
  // An equal cell leaves the generation alone, so rewriting the same text makes no repaint due.
  if (cell == c) return;
  cell = c;
  ++generation_;
}

void Screen::ClrScr() {
  for (int r = y1_; r <= y2_; ++r)
    for (int c = x1_; c <= x2_; ++c) SetCell(c, r, Cell{' ', attr_});
  cx_ = 1;
  cy_ = 1;
}

void Screen::ClrEol() {
  const Cell blank{' ', attr_};
  bool changed = false;
  for (int c = x1_ + cx_ - 1; c <= x2_; ++c) {
    Cell& cell = cells_[y1_ + cy_ - 2][c - 1];
    if (cell == blank) continue;
    cell = blank;
    changed = true;
  }
  if (changed) ++generation_;
}

// Keeps the column; on the window's bottom row the text scrolls and the cursor stays where it is.
void Screen::LineFeed() {
  if (y1_ + cy_ - 1 < y2_) {
    ++cy_;
    return;
  }
  // cells_[r] is the row below screen row r. Going from the top down, each row is read before it
  // is overwritten.
  for (int r = y1_; r < y2_; ++r)
    for (int c = x1_; c <= x2_; ++c) SetCell(c, r, cells_[r][c - 1]);
  for (int c = x1_; c <= x2_; ++c) SetCell(c, y2_, Cell{' ', attr_});
}

void Screen::Put(uint8_t ch) {
  switch (ch) {
    case '\r': cx_ = 1; return;
    case '\n': LineFeed(); return;
    case '\b':
      if (cx_ > 1) --cx_;
      return;
    case 7: ++bells_; return;
    default: break;
  }
  SetCell(x1_ + cx_ - 1, y1_ + cy_ - 1, Cell{ch, attr_});
  // The wrap happens as soon as the last column is filled, not at the next character, so filling
  // the window's bottom right cell scrolls it.
  if (x1_ + cx_ - 1 < x2_) {
    ++cx_;
  } else {
    cx_ = 1;
    LineFeed();
  }
}

namespace {

// Must name the same bytes as the cases in Put; one missing here would be stored by Write as a
// glyph.
bool MovesCursorOnly(uint8_t ch) { return ch == '\r' || ch == '\n' || ch == '\b' || ch == 7; }

}  // namespace

void Screen::Write(std::string_view text) {
  // The record loop writes several lines a record: a run of ordinary
  // characters that ends before the last column is stored cell by cell
  // here; control characters and the wrap at the last column go through Put.
  size_t i = 0;
  while (i < text.size()) {
    const int col = x1_ + cx_ - 1;
    // Leaves out the last column: 41 characters at column 20 of a window ending at 59 give a run
    // of 39, then one through Put that wraps, then a run of 1.
    const size_t room = static_cast<size_t>(x2_ - col);
    Cell* cells = &cells_[y1_ + cy_ - 2][col - 1];
    const size_t most = std::min(room, text.size() - i);
    size_t n = 0;
    while (n < most && !MovesCursorOnly(static_cast<uint8_t>(text[i + n]))) ++n;
    // Stored without a test per cell; the generation moves when any changed.
    unsigned changed = 0;
    for (size_t k = 0; k < n; ++k) {
      const auto ch = static_cast<uint8_t>(text[i + k]);
      changed |=
          static_cast<unsigned>(cells[k].ch ^ ch) | static_cast<unsigned>(cells[k].attr ^ attr_);
      cells[k] = Cell{ch, attr_};
    }
    if (changed != 0) ++generation_;
    cx_ += static_cast<int>(n);
    i += n;
    // An empty run means a control character or the last column; Put takes that one byte, so the
    // loop moves on.
    if (i < text.size() && n == 0) Put(static_cast<uint8_t>(text[i++]));
  }
}

// Text that exactly fills the row has already wrapped, so the line end here leaves an empty row
// after it.
void Screen::WriteLn(std::string_view text) {
  Write(text);
  Put('\r');
  Put('\n');
}

std::string Screen::RowBytes(int row) const {
  std::string out(kCols, ' ');
  for (int c = 0; c < kCols; ++c) out[c] = static_cast<char>(cells_[row - 1][c].ch);
  return out;
}

std::string ScreenText(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= Screen::kRows; ++r) {
    std::string row = screen.RowBytes(r);
    size_t end = row.find_last_not_of(' ');
    row.resize(end == std::string::npos ? 0 : end + 1);
    out += Cp437ToUtf8(row);
    out += '\n';
  }
  return out;
}

std::string WindowText(const Screen& screen) {
  std::string out;
  size_t kept = 0;  // the text up to the last row that is not empty
  const auto width = static_cast<size_t>(screen.WindowWidth());
  for (int r = screen.WindowTop(); r <= screen.WindowBottom(); ++r) {
    // Cut out while one byte is still one column, before the change to UTF-8.
    std::string row =
        screen.RowBytes(r).substr(static_cast<size_t>(screen.WindowLeft() - 1), width);
    size_t end = row.find_last_not_of(' ');
    row.resize(end == std::string::npos ? 0 : end + 1);
    out += Cp437ToUtf8(row);
    out += '\n';
    if (!row.empty()) kept = out.size();
  }
  out.resize(kept);
  return out;
}

}  // namespace ferrule
