#include "platform/page_grid.h"

#include <algorithm>
#include <cmath>

namespace ferrule {

namespace {

// How far a character may stand from its cell, as a share of the cell: the
// PDF's coordinates are rounded by whoever wrote them.
constexpr double kCellSlack = 0.2;
// How much the widths and heights of one monospaced font may differ.
constexpr double kWidthSlack = 0.02;
constexpr double kHeightSlack = 0.05;
// A page of more rows or columns than any printer puts on paper is not a
// print of a report; it would only cost memory.
constexpr int kMostColumns = 1024;
constexpr int kMostRows = 4096;

double Median(std::vector<double> values) {
  const size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  return values[mid];
}

bool Finite(const PageGlyph& g) {
  return std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.width) &&
         std::isfinite(g.height);
}

// The cell `at` falls in, counted from `origin` in steps of `step`:
// kBetween when it stands between two cells, kOutside before the first or
// past `most`.
constexpr int kBetween = -1, kOutside = -2;
int CellOf(double at, double origin, double step, int most) {
  const double cell = (at - origin) / step;
  const double whole = std::round(cell);
  if (whole < 0 || whole >= most) return kOutside;
  if (std::fabs(cell - whole) > kCellSlack) return kBetween;
  return static_cast<int>(whole);
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The tops of the page's rows, each once, top first.
std::vector<double> RowTops(const std::vector<const PageGlyph*>& glyphs, double height) {
  std::vector<double> tops;
  for (const PageGlyph* g : glyphs) tops.push_back(g->y);
  std::sort(tops.begin(), tops.end());
  std::vector<double> rows;
  for (double y : tops)
    if (rows.empty() || y - rows.back() > kCellSlack * height) rows.push_back(y);
  return rows;
}

// Takes the grid from the page's characters: their common width and
// height, the leftmost and topmost of them, and the smallest step between
// rows.
GridFault FindGrid(const std::vector<const PageGlyph*>& glyphs, PageGrid& grid) {
  std::vector<double> widths, heights;
  for (const PageGlyph* g : glyphs) {
    widths.push_back(g->width);
    heights.push_back(g->height);
  }
  grid.pitch = Median(widths);
  grid.height = Median(heights);
  if (!(grid.pitch > 0) || !(grid.height > 0)) return GridFault::kProportional;
  grid.left = glyphs.front()->x;
  grid.top = glyphs.front()->y;
  for (const PageGlyph* g : glyphs) {
    grid.left = std::min(grid.left, g->x);
    grid.top = std::min(grid.top, g->y);
  }
  grid.found = true;
  return GridFault::kNone;
}

// The step between rows: the smallest step between the page's rows, or a
// whole part of it where that is too wide for one line (a page whose lines
// with text all stand a blank line apart). Printers set lines from one to
// about two heights of the font apart.
void FindLeading(const std::vector<const PageGlyph*>& glyphs, PageGrid& grid) {
  const std::vector<double> rows = RowTops(glyphs, grid.height);
  double step = 0;
  for (size_t i = 1; i < rows.size(); ++i)
    if (step == 0 || rows[i] - rows[i - 1] < step) step = rows[i] - rows[i - 1];
  if (step == 0) return;
  for (int parts = 1; parts < kMostRows; ++parts) {
    if (step / parts < 2 * grid.height) {
      grid.leading = step / parts;
      return;
    }
  }
}

}  // namespace

const char* GridFaultText(GridFault fault) {
  switch (fault) {
    case GridFault::kNone: return "";
    case GridFault::kProportional: return "text in a proportional font";
    case GridFault::kSizes: return "text in more than one size";
    case GridFault::kRotated: return "rotated text";
    case GridFault::kOverlapping: return "overlapping text";
    case GridFault::kOffGrid: return "text off the lines of the first page";
  }
  return "";
}

PlacedPage PlaceOnGrid(const std::vector<PageGlyph>& glyphs, PageGrid& grid) {
  PlacedPage page;
  std::vector<const PageGlyph*> shown;
  for (const PageGlyph& g : glyphs) {
    if (!Finite(g)) {
      page.fault = GridFault::kOffGrid;
      return page;
    }
    if (!g.upright) {
      page.fault = GridFault::kRotated;
      return page;
    }
    if (g.code != U' ') shown.push_back(&g);
  }
  if (shown.empty()) return page;
  if (!grid.found && (page.fault = FindGrid(shown, grid)) != GridFault::kNone) return page;
  // The height first: a monospaced font in another size is wider too, and
  // is no proportional font.
  for (const PageGlyph* g : shown) {
    if (std::fabs(g->height - grid.height) > kHeightSlack * grid.height) {
      page.fault = GridFault::kSizes;
      return page;
    }
  }
  for (const PageGlyph* g : shown) {
    if (std::fabs(g->width - grid.pitch) > kWidthSlack * grid.pitch) {
      page.fault = GridFault::kProportional;
      return page;
    }
  }
  if (grid.leading == 0) FindLeading(shown, grid);

  std::vector<std::u32string> rows;
  for (const PageGlyph* g : shown) {
    const int column = CellOf(g->x, grid.left, grid.pitch, kMostColumns);
    const int row = grid.leading > 0 ? CellOf(g->y, grid.top, grid.leading, kMostRows)
                                     : CellOf(g->y, grid.top, grid.height, 1);
    if (column == kBetween) {
      // Characters of one width set off the columns: a font set
      // proportionally.
      page.fault = GridFault::kProportional;
      return page;
    }
    if (column < 0 || row < 0) {
      page.fault = GridFault::kOffGrid;
      return page;
    }
    if (rows.size() <= static_cast<size_t>(row)) rows.resize(static_cast<size_t>(row) + 1);
    std::u32string& line = rows[static_cast<size_t>(row)];
    if (line.size() <= static_cast<size_t>(column))
      line.resize(static_cast<size_t>(column) + 1, U' ');
    char32_t& cell = line[static_cast<size_t>(column)];
    // The same character twice in a cell is a printer's bold.
    if (cell != U' ' && cell != g->code) {
      page.fault = GridFault::kOverlapping;
      return page;
    }
    cell = g->code;
  }
  for (const std::u32string& row : rows) {
    std::string line;
    for (char32_t c : row) AppendUtf8(c, line);
    page.lines.push_back(std::move(line));
  }
  return page;
}

std::string PageText(const PlacedPage& page, bool first_page) {
  std::string text;
  if (!first_page) text += '\f';
  if (page.lines.empty() && !first_page) return text + "\r\n";
  for (const std::string& line : page.lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace ferrule
