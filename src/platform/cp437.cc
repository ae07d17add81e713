/*
 * Converts text between code page 437 bytes and UTF-8 or Latin-1. One glyph table serves both
 * directions: the outgoing conversions index it by byte, and a sorted copy of its upper half
 * answers the reverse question. Incoming characters go one at a time through a shared chooser that
 * settles on a code page byte, a borrowed control byte, a plain letter or a substitute. Borrowed
 * bytes are recorded in the caller's ExtraLetters, so the same object has to accompany the text
 * when it is converted back or folded to plain letters.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ferrule {

namespace {

// Unicode code point of every code page 437 glyph; the control range shows
// the glyphs the PC's character generator draws for those bytes.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

}  // namespace

// Writes three bytes at most, so cp has to be below U+10000; the glyph table stays under that.
// U+2500 becomes E2 94 80: 2 from the top four bits, 0x14 from the middle six, 0 from the last
// six.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Only bytes 128 to 255 are looked for above U+007F: the glyphs of the
// control bytes stand for control characters, which no text means by them.
int Cp437ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // Built on the first call that gets this far and shared afterwards; the language makes the
  // initialisation of a local static happen once even with several threads.
  static const std::array<std::pair<char32_t, uint8_t>, 128> kSorted = [] {
    std::array<std::pair<char32_t, uint8_t>, 128> sorted{};
    for (int b = 0; b < 128; ++b)
      sorted[static_cast<size_t>(b)] = {kGlyphs[static_cast<size_t>(b + 128)],
                                        static_cast<uint8_t>(b + 128)};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  // Pairs compare by code point first, then byte. Byte 0 sorts before every stored byte (128 and
  // up), so the search lands on the entry for cp itself if there is one: U+00E9 finds byte 130.
  auto it = std::lower_bound(kSorted.begin(), kSorted.end(), std::pair<char32_t, uint8_t>{cp, 0});
  return it != kSorted.end() && it->first == cp ? it->second : -1;
}

// The bytes a letter may stand in as: control bytes that a report's text
// does not use, leaving out tab, line ends, form feed, Ctrl+Z and Escape
// (which the printed reports and the log's printer commands hold).
constexpr std::array<uint8_t, 25> kStandInBytes = {
    1, 2, 3, 4, 5, 6, 7, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 28, 29, 30, 31};

// The letters of U+00C0 to U+017F without their marks; a blank for what
// is no letter (×, ÷) or has no such letter (Þ, þ).
constexpr std::string_view kLatin1Nearest =
    "AAAAAAACEEEEIIIIDNOOOOO OUUUUY s"
    "aaaaaaaceeeeiiiidnooooo ouuuuy y";
// Indexed by cp - 0x100, so the string needs one character for each of the 128 code points; one
// too many or too few would shift every letter behind it. The ligatures give their first letter,
// as U+0152 gives O.
constexpr std::string_view kExtendedANearest =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLl"
    "NnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

namespace {

void AppendCp437Of(char32_t cp, std::string& out, size_t* lacking, ExtraLetters* letters,
                   size_t* kept, std::string_view text) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  const int byte = Cp437ByteOf(cp);
  if (byte >= 0) {
    out += static_cast<char>(byte);
    return;
  }
  const char nearest = letters ? NearestCp437Letter(cp) : 0;
  if (nearest != 0) {
    const char stand_in = StandInFor(cp, *letters, text);
    out += stand_in != 0 ? stand_in : nearest;
    if (kept) ++*kept;
    return;
  }
  out += kNotInCp437;
  ++*lacking;
}

}  // namespace

// Gives 0 for a character the code page already holds, so U+00E9 gives 0 while U+0161 gives s.
char NearestCp437Letter(char32_t cp) {
  char nearest = ' ';
  if (cp >= 0xC0 && cp < 0x100) {
    nearest = kLatin1Nearest[cp - 0xC0];
  } else if (cp >= 0x100 && cp < 0x180) {
    nearest = kExtendedANearest[cp - 0x100];
  }
  return nearest == ' ' || Cp437ByteOf(cp) >= 0 ? 0 : nearest;
}

char32_t OtherCaseLetter(char32_t cp) {
  if (cp == 0xFF) return 0x178;
  if (cp == 0x178) return 0xFF;
  // These two lead to ASCII letters and not back again. They must be caught before the even pairs
  // below, which would turn U+0130 and U+0131 into each other.
  if (cp == 0x130) return U'i';
  if (cp == 0x131) return U'I';
  // U+00DF stays outside both ranges, having no capital 0x20 below it, and the multiplication and
  // division signs are skipped as no letters.
  if (cp >= 0xC0 && cp < 0xDF && cp != 0xD7) return cp + 0x20;
  if (cp >= 0xE0 && cp < 0xFF && cp != 0xF7) return cp - 0x20;
  // Latin Extended-A pairs a capital with the small letter after it, from
  // an even code point, or from an odd one in the two runs that a lone
  // letter (ĸ, ŉ, Ÿ) shifts.
  const bool odd_pairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
  const bool even_pairs = (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
  // Flipping the lowest bit swaps the pair: U+0160 and U+0161. In the odd runs the capital is odd,
  // so U+0139 goes up to U+013A and U+017E down to U+017D.
  if (even_pairs) return cp ^ 1;
  if (odd_pairs) return (cp & 1) ? cp + 1 : cp - 1;
  return 0;
}

char StandInFor(char32_t letter, ExtraLetters& letters, std::string_view text) {
  for (uint8_t byte : kStandInBytes)
    if (letters.of[byte] == letter) return static_cast<char>(byte);
  for (uint8_t byte : kStandInBytes) {
    if (letters.of[byte] != 0 || text.find(static_cast<char>(byte)) != std::string_view::npos)
      continue;
    letters.of[byte] = letter;
    ++letters.count;
    return static_cast<char>(byte);
  }
  return 0;
}

// Replaces one byte by one byte, so the text keeps its length and column positions.
void FoldExtraLetters(std::string& text, const ExtraLetters& letters) {
  if (letters.empty()) return;
  for (char& ch : text)
    if (const char32_t letter = LetterOf(ch, letters); letter != 0) ch = NearestCp437Letter(letter);
}

std::string FoldedExtraLetters(std::string_view text, const ExtraLetters& letters) {
  std::string out(text);
  FoldExtraLetters(out, letters);
  return out;
}

char32_t Cp437Glyph(uint8_t byte) { return kGlyphs[byte]; }

void AppendCp437AsUtf8(uint8_t byte, std::string& out) { AppendUtf8(kGlyphs[byte], out); }

void AppendCp437AsUtf8(std::string_view text, const ExtraLetters& letters, std::string& out) {
  for (char ch : text) {
    const auto byte = static_cast<uint8_t>(ch);
    if (const char32_t letter = LetterOf(ch, letters); letter != 0) {
      AppendUtf8(letter, out);
    } else if (byte < 0x80) {
      out += ch;
    } else {
      AppendUtf8(kGlyphs[byte], out);
    }
  }
}

void AppendCp437AsLatin1(std::string_view text, const ExtraLetters& letters, char substitute,
                         std::string& out) {
  for (char ch : text) {
    const auto byte = static_cast<uint8_t>(ch);
    // The table is bypassed below 0x80, where it holds drawn glyphs: a tab would turn into U+25CB
    // and end as the substitute.
    char32_t cp = byte < 0x80 ? byte : kGlyphs[byte];
    if (const char32_t letter = LetterOf(ch, letters); letter != 0)
      cp = letter < 0x100 ? letter : static_cast<char32_t>(NearestCp437Letter(letter));
    out += cp < 0x100 ? static_cast<char>(cp) : substitute;
  }
}

// Control bytes come out as their glyphs here; Cp437TextToUtf8 leaves them as control characters.
std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) AppendUtf8(kGlyphs[static_cast<uint8_t>(ch)], out);
  return out;
}

std::string Cp437TextToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    uint8_t byte = static_cast<uint8_t>(ch);
    if (byte < 0x80) {
      out += ch;
    } else {
      AppendUtf8(kGlyphs[byte], out);
    }
  }
  return out;
}

// Adds to `*lacking` and `*kept` without resetting them, so counts can run on over several texts.
std::string Utf8ToCp437(std::string_view utf8, size_t* lacking, ExtraLetters* letters,
                        size_t* kept) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // The length the lead byte announces, and the smallest character that
    // length may carry (a longer form than needed is not a character).
    size_t length = 0;
    char32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, least = 0x10000;
    }
    size_t taken = 1;
    // Stops before the first byte that is no continuation, which is then read as a lead of its
    // own: C3 41 gives one substitute and then A.
    while (length != 0 && taken < length && i + taken < utf8.size() &&
           (static_cast<uint8_t>(utf8[i + taken]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + taken]) & 0x3F);
      ++taken;
    }
    // A stray continuation byte leaves length 0 and taken 1, so the loop still advances. C0 80
    // decodes to 0, below its least of 0x80, and both bytes yield a single substitute.
    if (length == 0 || taken < length || cp < least || cp > 0x10FFFF) {
      out += kNotInCp437;
      ++*lacking;
      i += taken;
      continue;
    }
    AppendCp437Of(cp, out, lacking, letters, kept, utf8);
    i += length;
  }
  return out;
}

// Each byte is its own code point. The cast to uint8_t matters where char is signed: E9 would
// otherwise widen to a huge value instead of U+00E9.
std::string Latin1ToCp437(std::string_view latin1, size_t* lacking, ExtraLetters* letters,
                          size_t* kept) {
  std::string out;
  out.reserve(latin1.size());
  for (char ch : latin1)
    AppendCp437Of(static_cast<uint8_t>(ch), out, lacking, letters, kept, latin1);
  return out;
}

}  // namespace ferrule
