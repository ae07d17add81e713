#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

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

// With a set of letters, a letter code page 437 lacks is kept as a
// stand-in byte, one character wide; what is no letter is still ?.
TEST(Cp437TextTest, LettersItLacksAreKeptAsStandInBytes) {
  struct Case {
    std::string_view in;
    std::string_view out;
    size_t lacking, kept;
  } cases[] = {
      {"RA\u00DAL", "RA\x01L", 0, 1},
      {"N\u00DA\u00D1EZ \u00DA",
       "N\x01\xA5"
       "EZ \x01",
       0, 2},  // Ñ is code page 437's
      {"ZO\u00CB CH\u00C2TEAU", "ZO\x01 CH\x02TEAU", 0, 2},
      {"LI\u674E \U0001F600 \u0141", "LI? ? \x01", 2, 1},
      {"\x01\u00DA", "\x01\x02", 0, 1},  // a byte the line holds stands for nothing
  };
  for (const Case& c : cases) {
    ExtraLetters letters;
    size_t lacking = 0, kept = 0;
    const std::string cp437 = Utf8ToCp437(c.in, &lacking, &letters, &kept);
    EXPECT_EQ(c.out, cp437) << c.in;
    EXPECT_EQ(c.lacking, lacking) << c.in;
    EXPECT_EQ(c.kept, kept) << c.in;
    std::string back;
    AppendCp437AsUtf8(cp437, letters, back);
    if (c.lacking == 0) {
      EXPECT_EQ(c.in, back);
    }
  }
  ExtraLetters letters;
  size_t lacking = 0, kept = 0;
  EXPECT_EQ("ZO\x01", Latin1ToCp437("ZO\xCB", &lacking, &letters, &kept));
  EXPECT_EQ(U'\u00CB', LetterOf('\x01', letters));
  EXPECT_EQ(0u, LetterOf('O', letters));
}

// Past the 25 stand-in bytes a letter is read as its nearest letter.
TEST(Cp437TextTest, LettersPastTheStandInsBecomeTheirNearestLetters) {
  std::string text;
  for (char32_t cp = 0x100; cp < 0x100 + 26; ++cp) AppendUtf8(cp, text);
  ExtraLetters letters;
  size_t lacking = 0, kept = 0;
  const std::string cp437 = Utf8ToCp437(text, &lacking, &letters, &kept);
  ASSERT_EQ(26u, cp437.size());
  EXPECT_EQ(25, letters.count);
  EXPECT_EQ('e', cp437[25]);  // the 26th, ę
  EXPECT_EQ(26u, kept);
  EXPECT_EQ(0u, lacking);
}

TEST(Cp437TextTest, NearestLettersAndTheOtherCase) {
  struct Case {
    char32_t letter;
    char nearest;
    char32_t other;
  } cases[] = {
      {U'\u00DA', 'U', U'\u00FA'},                               // Ú, ú
      {U'\u00CB', 'E', U'\u00EB'},                               // Ë, ë
      {U'\u00C2', 'A', U'\u00E2'},                               // Â, â
      {U'\u00F5', 'o', U'\u00D5'},                               // õ, Õ
      {U'\u00D8', 'O', U'\u00F8'},                               // Ø, ø
      {U'\u0141', 'L', U'\u0142'},                               // Ł, ł
      {U'\u0142', 'l', U'\u0141'}, {U'\u0160', 'S', U'\u0161'},  // Š, š
      {U'\u017D', 'Z', U'\u017E'},                               // Ž, ž
      {U'\u0178', 'Y', U'\u00FF'},                               // Ÿ, ÿ
      {U'\u0130', 'I', U'i'},                                    // İ
      {U'\u0138', 'k', 0},                                       // ĸ has no capital
      {U'\u00FA', 0, U'\u00DA'},                                 // ú: code page 437 holds it
      {U'\u00D7', 0, 0},                                         // ×: no letter
      {U'\u00DE', 0, U'\u00FE'},                                 // Þ: no nearest letter
      {U'\u674E', 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.nearest, NearestCp437Letter(c.letter)) << static_cast<uint32_t>(c.letter);
    EXPECT_EQ(c.other, OtherCaseLetter(c.letter)) << static_cast<uint32_t>(c.letter);
  }
}

// Every byte's case: 'a' to 'z' and the eight accented pairs change, each
// into the other; every other byte, an accented letter without a capital
// among them, stays.
TEST(Cp437TextTest, LetterCaseOfEveryByte) {
  const std::pair<uint8_t, uint8_t> pairs[] = {{0x82, 0x90}, {0xA4, 0xA5}, {0x87, 0x80},
                                               {0x81, 0x9A}, {0x84, 0x8E}, {0x86, 0x8F},
                                               {0x91, 0x92}, {0x94, 0x99}};
  std::array<int, 256> upper{}, lower{};
  for (int b = 0; b < 256; ++b) upper[b] = lower[b] = b;
  for (int c = 'a'; c <= 'z'; ++c) {
    upper[c] = c - 'a' + 'A';
    lower[c - 'a' + 'A'] = c;
  }
  for (const auto& [small, capital] : pairs) {
    upper[small] = capital;
    lower[capital] = small;
  }
  for (int b = 0; b < 256; ++b) {
    const char ch = static_cast<char>(b);
    EXPECT_EQ(upper[b], static_cast<uint8_t>(Cp437Upper(ch))) << b;
    EXPECT_EQ(lower[b], static_cast<uint8_t>(Cp437Lower(ch))) << b;
    EXPECT_EQ(lower[b] != b, Cp437IsUpper(ch)) << b;
    EXPECT_EQ(upper[b] != b, Cp437IsLower(ch)) << b;
  }
}

// Code page 437 files take the nearest letters; ISO 8859-1 the letter
// where it has one.
TEST(Cp437TextTest, StandInsAreWrittenByTheSetOfTheOutput) {
  ExtraLetters letters;
  size_t lacking = 0;
  const std::string cp437 = Utf8ToCp437("N\u00DA\u00D1EZ \u0141\u00F3d\u017A", &lacking, &letters);
  EXPECT_EQ(
      "NU\xA5"
      "EZ L\xA2"
      "dz",
      FoldedExtraLetters(cp437, letters));
  std::string latin1;
  AppendCp437AsLatin1(cp437, letters, '?', latin1);
  EXPECT_EQ(
      "N\xDA\xD1"
      "EZ L\xF3"
      "dz",
      latin1);
  std::string same = "NUNEZ";
  FoldExtraLetters(same, ExtraLetters{});
  EXPECT_EQ("NUNEZ", same);
}

}  // namespace
}  // namespace ferrule
