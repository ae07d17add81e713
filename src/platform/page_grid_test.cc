#include "platform/page_grid.h"

#include <gtest/gtest.h>

#include <limits>

namespace ferrule {
namespace {

// Characters of a 10-point Courier page: 6 points a column from x 36, 12
// points a row from y 40.
struct Look {
  double pitch = 6, left = 36, top = 40, leading = 12, height = 8;
};

std::vector<PageGlyph> Set(const std::vector<std::string>& lines, const Look& look = {}) {
  std::vector<PageGlyph> glyphs;
  for (size_t row = 0; row < lines.size(); ++row)
    for (size_t col = 0; col < lines[row].size(); ++col)
      if (lines[row][col] != ' ')
        glyphs.push_back({static_cast<char32_t>(lines[row][col]), look.left + col * look.pitch,
                          look.top + row * look.leading, look.pitch, look.height, true});
  return glyphs;
}

TEST(PageGridTest, ColumnsAndBlankLinesComeBackAsPrinted) {
  PageGrid grid;
  const std::vector<std::string> lines = {"DEAL#  CUSTOMER", "", "104501 ROBICHAUX, ANDRE L    1",
                                          "   42"};
  PlacedPage page = PlaceOnGrid(Set(lines), grid);
  ASSERT_EQ(GridFault::kNone, page.fault);
  EXPECT_EQ(lines, page.lines);
  EXPECT_EQ(6, grid.pitch);
  EXPECT_EQ(12, grid.leading);
}

// Later pages keep the first page's margin and rows: a page whose first
// row is empty (the rest of the line that held the page break) opens with
// that empty line, and the page's text opens with the form feed.
TEST(PageGridTest, LaterPagesStandOnTheFirstPagesGrid) {
  PageGrid grid;
  ASSERT_EQ(GridFault::kNone, PlaceOnGrid(Set({"HEADING", "-------"}), grid).fault);
  Look later;
  later.top += later.leading;  // row 1 empty
  PlacedPage page = PlaceOnGrid(Set({"  104501 A", "104502 B"}, later), grid);
  ASSERT_EQ(GridFault::kNone, page.fault);
  EXPECT_EQ((std::vector<std::string>{"", "  104501 A", "104502 B"}), page.lines);
  EXPECT_EQ("\f\r\n  104501 A\r\n104502 B\r\n", PageText(page, false));
  EXPECT_EQ("\r\n  104501 A\r\n104502 B\r\n", PageText(page, true));
  EXPECT_EQ("\f\r\n", PageText(PlaceOnGrid({}, grid), false));
}

TEST(PageGridTest, APrinterBoldIsOneCharacter) {
  PageGrid grid;
  std::vector<PageGlyph> glyphs = Set({"TOTAL"});
  std::vector<PageGlyph> twice = glyphs;
  for (PageGlyph& g : twice) g.x += 0.3;  // struck again a little to the right
  glyphs.insert(glyphs.end(), twice.begin(), twice.end());
  PlacedPage page = PlaceOnGrid(glyphs, grid);
  ASSERT_EQ(GridFault::kNone, page.fault);
  EXPECT_EQ(std::vector<std::string>{"TOTAL"}, page.lines);
}

TEST(PageGridTest, LettersBeyondAsciiAreUtf8) {
  PageGrid grid;
  std::vector<PageGlyph> glyphs = Set({"N EZ"});
  glyphs.push_back({U'\u00d1', 36 + 6, 40, 6, 8, true});
  glyphs.push_back({U'\U0001F600', 36 + 30, 40, 6, 8, true});
  PlacedPage page = PlaceOnGrid(glyphs, grid);
  ASSERT_EQ(GridFault::kNone, page.fault);
  EXPECT_EQ(std::vector<std::string>{"N\xc3\x91"
                                     "EZ \xf0\x9f\x98\x80"},
            page.lines);
}

// What is not a print of lines in one monospaced font is refused, and
// says which.
TEST(PageGridTest, TextThatIsNoGridIsRefusedWithItsKind) {
  struct Case {
    const char* what;
    std::vector<PageGlyph> glyphs;
    GridFault fault;
  };
  std::vector<PageGlyph> widths = Set({"WILLIAMS"});
  widths[1].width = 2.5;  // an I
  std::vector<PageGlyph> columns = Set({"AB CD"});
  for (size_t i = 0; i < columns.size(); ++i) columns[i].x += 2.4 * static_cast<double>(i);
  std::vector<PageGlyph> sizes = Set({"TITLE", "small"});
  for (size_t i = 5; i < sizes.size(); ++i) sizes[i].height = 5;
  std::vector<PageGlyph> rotated = Set({"SIDEWAYS"});
  rotated[0].upright = false;
  std::vector<PageGlyph> overlapping = Set({"ABC"});
  overlapping.push_back({U'X', 36 + 6, 40, 6, 8, true});
  std::vector<PageGlyph> between_rows = Set({"ONE", "TWO", "THREE"});
  between_rows.back().y += 5;
  std::vector<PageGlyph> nan = Set({"A"});
  nan[0].x = std::numeric_limits<double>::quiet_NaN();
  const Case kCases[] = {
      {"widths", widths, GridFault::kProportional},
      {"columns", columns, GridFault::kProportional},
      {"sizes", sizes, GridFault::kSizes},
      {"rotated", rotated, GridFault::kRotated},
      {"overlapping", overlapping, GridFault::kOverlapping},
      {"between rows", between_rows, GridFault::kOffGrid},
      {"no position", nan, GridFault::kOffGrid},
  };
  for (const Case& c : kCases) {
    PageGrid grid;
    EXPECT_EQ(c.fault, PlaceOnGrid(c.glyphs, grid).fault) << c.what;
  }
  // Text further left than the first page's margin, or far beyond any
  // paper, is off the grid.
  PageGrid grid;
  ASSERT_EQ(GridFault::kNone, PlaceOnGrid(Set({"  INDENTED", "  TOO"}), grid).fault);
  EXPECT_EQ(GridFault::kOffGrid, PlaceOnGrid(Set({"LEFT"}), grid).fault);
  Look far;
  far.left = 36 + 6 * 5000;
  EXPECT_EQ(GridFault::kOffGrid, PlaceOnGrid(Set({"X"}, far), grid).fault);
  // A later page in the same font at another size: wider and taller alike.
  Look larger;
  larger.pitch = 6 * 1.4;
  larger.height = 8 * 1.4;
  larger.leading = 12 * 1.4;
  EXPECT_EQ(GridFault::kSizes, PlaceOnGrid(Set({"  LARGER"}, larger), grid).fault);
}

}  // namespace
}  // namespace ferrule
