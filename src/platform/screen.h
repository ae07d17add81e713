#ifndef FERRULE_PLATFORM_SCREEN_H_
#define FERRULE_PLATFORM_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ferrule {

// One character cell of the colour text screen: a code page 437 byte and a
// text attribute (low nibble foreground, bits 4-6 background, bit 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// The sixteen text colours; backgrounds take the first eight.
// clang-format off
enum TextColour : int {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
  kLightGray = 7, kDarkGray = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
  kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15,
};
// clang-format on

// Colour attribute bytes the program uses.
inline constexpr uint8_t kAttrNormal = 14;    // yellow on black
inline constexpr uint8_t kAttrFrame = 31;     // white on blue
inline constexpr uint8_t kAttrWarning = 140;  // blinking light red on black
inline constexpr uint8_t kAttrLetter = 80;    // black on magenta

// The 80x25 text screen as a DOS text window sees it: a current window, a
// cursor relative to it, a current attribute, and writes that wrap at the
// window's right edge and scroll the window when they pass its bottom.
// Pure memory: rendering is the host's business (see Platform).
class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Screen();

  // Window in screen coordinates, counted from 1. An invalid rectangle is
  // ignored; a valid one moves the cursor to its top left corner.
  void Window(int x1, int y1, int x2, int y2);
  int WindowLeft() const { return x1_; }
  int WindowTop() const { return y1_; }
  int WindowRight() const { return x2_; }
  int WindowBottom() const { return y2_; }
  int WindowWidth() const { return x2_ - x1_ + 1; }

  // Cursor relative to the window, counted from 1. A position outside the
  // window is ignored.
  void GotoXY(int x, int y);
  int WhereX() const { return cx_; }
  int WhereY() const { return cy_; }

  uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(uint8_t attr) { attr_ = attr; }
  void TextColor(int color);       // 0-15, plus 128 for blink
  void TextBackground(int color);  // 0-7
  void LowVideo() { attr_ &= 0xF7; }

  void ClrScr();  // the window, in the current attribute; cursor to 1,1
  void ClrEol();  // from the cursor to the window's right edge

  // Writes bytes at the cursor. CR returns to column 1, LF moves down a row,
  // BS moves left, BEL is counted in bells(); every other byte is a glyph.
  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});

  const Cell& At(int col, int row) const { return cells_[row - 1][col - 1]; }
  // The raw code page 437 bytes of one screen row (1-25), 80 of them.
  std::string RowBytes(int row) const;

  // Counts every change of a cell; the host compares it to decide whether a
  // repaint is due.
  uint64_t generation() const { return generation_; }
  int bells() const { return bells_; }
  void ClearBells() { bells_ = 0; }

 private:
  void Put(uint8_t ch);
  void LineFeed();
  void SetCell(int col, int row, Cell c);

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int x1_ = 1, y1_ = 1, x2_ = kCols, y2_ = kRows;
  int cx_ = 1, cy_ = 1;
  uint8_t attr_ = 7;
  uint64_t generation_ = 0;
  int bells_ = 0;
};

// Snapshot text of the screen: 25 lines, trailing blanks removed, glyphs as
// UTF-8, each line ended by LF.
std::string ScreenText(const Screen& screen);

// The text of the current window the same way, its empty rows at the end
// left out: what a question asks about, for a screen that is not drawn.
std::string WindowText(const Screen& screen);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_SCREEN_H_
