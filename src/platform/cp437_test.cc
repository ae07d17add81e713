#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(Cp437TextTest, HighBytesBecomeTheirGlyphsAndControlsStay) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case kCases[] = {
      {"plain text", "plain text"},
      // The log's head: escape and M, then the double line.
      {"\x1bM\xCD\xCD DEALER.LOG \xCD", "\x1bM\u2550\u2550 DEALER.LOG \u2550"},
      {"a\r\n\f\tb\x7f", "a\r\n\f\tb\x7f"},  // controls are the device's, not glyphs
      {"\x80\x82\xB0\xC9\xBB\xE1\xFE\xFF", "\u00C7\u00E9\u2591\u2554\u2557\u00DF\u25A0\u00A0"},
      {std::string_view("\0x", 2), std::string_view("\0x", 2)},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(Cp437TextToUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ferrule
