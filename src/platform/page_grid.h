#ifndef FERRULE_PLATFORM_PAGE_GRID_H_
#define FERRULE_PLATFORM_PAGE_GRID_H_

#include <optional>
#include <string>
#include <vector>

namespace ferrule {

// A report printed to PDF is a picture of its lines: one monospaced font,
// every character in a cell of a grid whose columns are the font's pitch
// apart and whose rows are the line spacing apart. The grid gives the lines
// back exactly, column for column, where a reader of the text that guesses
// spaces from gaps does not. What comes here is what the PDF library found
// on a page; nothing here reads a file.

// One character as the page shows it, in points from the page's top left.
struct PageGlyph {
  char32_t code = 0;
  double x = 0, y = 0;           // the top left corner of its box
  double width = 0, height = 0;  // its advance and the font's height
  bool upright = true;           // written left to right with no rotation
};

// The grid of a report, taken from the first page that has text and kept
// for every page after it: a print run has one margin and one font.
struct PageGrid {
  double pitch = 0;    // points between columns
  double left = 0;     // x of column 1
  double top = 0;      // y of row 1
  double leading = 0;  // points between rows; 0 until a page has two rows
  double height = 0;   // the font's height
  bool found = false;
};

// Why a page is not a grid of one monospaced font, for the refusal's line.
enum class GridFault {
  kNone,
  kProportional,  // characters of different widths, or off the columns
  kSizes,         // characters of more than one size
  kRotated,       // text that is not upright, left to right
  kOverlapping,   // two different characters in one cell
  kOffGrid,       // a character off the rows, or left of or above the first page's text
};

// The words of a fault ("text in a proportional font", ...).
const char* GridFaultText(GridFault fault);

struct PlacedPage {
  std::vector<std::string> lines;  // UTF-8, blanks for empty cells, none at a line's end
  GridFault fault = GridFault::kNone;
};

// Puts one page's characters on `grid`, finding the grid first when it is
// not found yet (the page then gives it, if it has any text). A page
// without text gives no lines. Rows run from row 1 of the grid to the last
// row with text: blank lines at the foot of a page are not on the page and
// are not given back.
PlacedPage PlaceOnGrid(const std::vector<PageGlyph>& glyphs, PageGrid& grid);

// The recovered text of a page as a text report holds it: its lines ended
// by CR LF, the first of a page after the first opened by the form feed
// the page break printed.
std::string PageText(const PlacedPage& page, bool first_page);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_PAGE_GRID_H_
