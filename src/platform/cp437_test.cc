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

TEST(Cp437TextTest, Utf8AndLatin1TextBecomeCp437WithQuestionMarksForWhatItLacks) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    size_t lacking = 0;
    EXPECT_EQ(byte, Utf8ToCp437(Cp437TextToUtf8(byte), &lacking)) << b;
    EXPECT_EQ(0u, lacking);
  }
  struct Case {
    std::string_view in;
    std::string_view out;
    size_t lacking;
  } utf8[] = {
      {"TH\u00C9RIOT PI\u00D1A",
       "TH\x90RIOT PI\xA5"
       "A",
       0},
      {"\u20AC5 \u0101", "?5 ?", 2},        // the euro sign, a with macron
      {"\xC3(\xE2\x82 \xFF", "?(? ?", 3},   // cut short, and no lead byte
      {"\xC1\x81|\xE0\x80\x80", "?|?", 2},  // longer forms than needed
      {"\U0001F600!", "?!", 1},
  };
  for (const Case& c : utf8) {
    size_t lacking = 0;
    EXPECT_EQ(c.out, Utf8ToCp437(c.in, &lacking)) << c.in;
    EXPECT_EQ(c.lacking, lacking) << c.in;
  }
  size_t lacking = 0;
  EXPECT_EQ("TH\x90RIOT \xA5 ? ?", Latin1ToCp437("TH\xC9RIOT \xD1 \xC3 \xA4", &lacking));
  EXPECT_EQ(2u, lacking);
}

}  // namespace
}  // namespace ferrule
