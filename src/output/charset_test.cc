/*
 * Checks the outward conversion against a table with one expected string for each set, and the
 * parsing of set names together with what a refused name leaves behind.
 */
#include "output/charset.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// The bytes are hex escapes, so the table does not depend on the encoding of the source. An escape
// takes in every hex digit that follows it: "PI\xA5ON" works because O is not one, but a letter
// from A to F in that place would become part of the number.
TEST(ToOutputCharsetTest, BytesOfAFewCharacters) {
  struct Case {
    const char* cp437;
    const char* cp437_out;
    const char* utf8;
    const char* latin1;
  } kCases[] = {
      {"ANDRE", "ANDRE", "ANDRE", "ANDRE"},
      {"ANDR\x90", "ANDR\x90", "ANDR\xC3\x89", "ANDR\xC9"},  // É
      {"PI\xA5ON", "PI\xA5ON", "PI\xC3\x91ON", "PI\xD1ON"},  // Ñ
      {"\x82", "\x82", "\xC3\xA9", "\xE9"},                  // é
      {"\xB0", "\xB0", "\xE2\x96\x91", "?"},                 // light shade, the blank fill
      {"\xE1", "\xE1", "\xC3\x9F", "\xDF"},                  // sharp s
      {"\xF8", "\xF8", "\xC2\xB0", "\xB0"},                  // degree sign
      {"\x9E", "\x9E", "\xE2\x82\xA7", "?"},                 // peseta sign
      {"A\tB\x7F", "A\tB\x7F", "A\tB\x7F", "A\tB\x7F"},      // controls stay
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.cp437_out, ToOutputCharset(c.cp437, OutputCharset::kCp437)) << c.cp437;
    EXPECT_EQ(c.utf8, ToOutputCharset(c.cp437, OutputCharset::kUtf8)) << c.cp437;
    EXPECT_EQ(c.latin1, ToOutputCharset(c.cp437, OutputCharset::kLatin1)) << c.cp437;
  }
}

TEST(ParseCharsetNameTest, NamesInAnyCase) {
  struct Case {
    const char* name;
    bool ok;
    OutputCharset charset;
  } kCases[] = {
      {"cp437", true, OutputCharset::kCp437},    {"437", true, OutputCharset::kCp437},
      {"UTF-8", true, OutputCharset::kUtf8},     {"utf8", true, OutputCharset::kUtf8},
      {"latin-1", true, OutputCharset::kLatin1}, {"ISO-8859-1", true, OutputCharset::kLatin1},
      {"Latin1", true, OutputCharset::kLatin1},  {"utf-16", false, OutputCharset::kUtf8},
      {"", false, OutputCharset::kUtf8},
  };
  for (const Case& c : kCases) {
    // The refused names list kUtf8, the value set here, so their rows also check that a failed
    // parse leaves the variable alone.
    OutputCharset charset = OutputCharset::kUtf8;
    EXPECT_EQ(c.ok, ParseCharsetName(c.name, &charset)) << c.name;
    EXPECT_EQ(c.charset, charset) << c.name;
  }
}

}  // namespace
}  // namespace ferrule
