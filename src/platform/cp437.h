#ifndef FERRULE_PLATFORM_CP437_H_
#define FERRULE_PLATFORM_CP437_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ferrule {

// `cp` in UTF-8.
void AppendUtf8(char32_t cp, std::string& out);

// Code page 437 bytes as Unicode. Byte 0 shows as a blank.
char32_t Cp437Glyph(uint8_t byte);
void AppendCp437AsUtf8(uint8_t byte, std::string& out);
std::string Cp437ToUtf8(std::string_view bytes);

// Code page 437 text for a device that reads UTF-8, such as the host's print
// queue: bytes below 128 stay as they are, so line ends, form feeds and
// printer commands (the log's escape sequence) keep their meaning; the
// others become their glyph.
std::string Cp437TextToUtf8(std::string_view bytes);

// Letters that code page 437 lacks (the capitals Ú, Ë, Â, À, the Latin
// letters of Central Europe: U+00C0 to U+017F), carried through the text of
// a record so that a Unicode output can write them as the report has them.
// Each stands in the text as one byte, a control byte that no report line
// means (kStandInBytes), so that a letter stays one character for columns,
// cutting and the 40-character values; `of` says which letter each byte
// stands for. Code page 437 outputs and the used-records database take the
// nearest letter code page 437 has (NearestCp437Letter).
struct ExtraLetters {
  std::array<char32_t, 32> of{};  // by byte; 0: the byte is itself
  int count = 0;
  bool empty() const { return count == 0; }
  void clear() {
    if (count == 0) return;
    of.fill(0);
    count = 0;
  }
};

// The letter `byte` stands for in `letters`, or 0.
inline char32_t LetterOf(char byte, const ExtraLetters& letters) {
  const auto b = static_cast<uint8_t>(byte);
  return b < letters.of.size() ? letters.of[b] : 0;
}

// The byte that stands for `letter` in `letters`: the one it has, or a new
// one that `text` (the line it is read from) does not hold itself; 0 when
// every stand-in byte is taken.
char StandInFor(char32_t letter, ExtraLetters& letters, std::string_view text = {});

// A letter of U+00C0 to U+017F that code page 437 lacks: its nearest letter
// there, the letter without its mark ('U' for Ú, 'o' for õ, 'L' for Ł); 0
// for any other character (a letter code page 437 holds, no letter).
char NearestCp437Letter(char32_t cp);
// The letter of the other case (Ú for ú, ÿ for Ÿ), or 0.
char32_t OtherCaseLetter(char32_t cp);
// The code page 437 byte of `cp`, or -1 when the code page lacks it.
int Cp437ByteOf(char32_t cp);

// `text` with every stand-in byte of `letters` replaced by its nearest
// code page 437 letter: what code page 437 files and the database hold.
void FoldExtraLetters(std::string& text, const ExtraLetters& letters);
std::string FoldedExtraLetters(std::string_view text, const ExtraLetters& letters);

// Code page 437 text holding the stand-in bytes of `letters`, in UTF-8 or
// ISO 8859-1: bytes 0 to 127 stay as they are but for the stand-ins, which
// become their letters (in ISO 8859-1, a letter beyond it its nearest
// letter); bytes 128 to 255 become their glyphs (in ISO 8859-1,
// `substitute` for a glyph beyond it).
void AppendCp437AsUtf8(std::string_view text, const ExtraLetters& letters, std::string& out);
void AppendCp437AsLatin1(std::string_view text, const ExtraLetters& letters, char substitute,
                         std::string& out);

// Text in another character set turned into code page 437. A character
// that code page 437 lacks, and in UTF-8 a byte that starts no character,
// becomes kNotInCp437 and adds 1 to *lacking. Bytes 0 to 127 stay as they
// are (in UTF-8, the characters U+0000 to U+007F). With `letters`, a letter
// that NearestCp437Letter knows is kept instead: its stand-in byte, or with
// every stand-in taken its nearest letter, and 1 is added to *kept.
inline constexpr char kNotInCp437 = '?';
std::string Utf8ToCp437(std::string_view utf8, size_t* lacking, ExtraLetters* letters = nullptr,
                        size_t* kept = nullptr);
std::string Latin1ToCp437(std::string_view latin1, size_t* lacking, ExtraLetters* letters = nullptr,
                          size_t* kept = nullptr);

// Letter case in code page 437: 'a' to 'z' and the accented letters that
// the code page holds in both cases (\x82/\x90 e acute, \xA4/\xA5 n tilde,
// \x87/\x80 c cedilla, \x81/\x9A u diaeresis, \x84/\x8E a diaeresis,
// \x86/\x8F a ring, \x91/\x92 ae, \x94/\x99 o diaeresis). Every other
// byte, the accented letters without a capital among them, is its own case.
// Looked up in a table: the mixed and upper case of every field's text
// pass each character here.
namespace cp437_case {
// The accented pairs: lower case, then upper case.
inline constexpr std::array<std::array<uint8_t, 2>, 8> kAccentedPairs = {{{0x82, 0x90},
                                                                          {0xA4, 0xA5},
                                                                          {0x87, 0x80},
                                                                          {0x81, 0x9A},
                                                                          {0x84, 0x8E},
                                                                          {0x86, 0x8F},
                                                                          {0x91, 0x92},
                                                                          {0x94, 0x99}}};
// Every byte in the case of pair side `to` (0 lower, 1 upper).
constexpr std::array<uint8_t, 256> CaseTable(size_t to) {
  std::array<uint8_t, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i);
  for (size_t c = 'a'; c <= 'z'; ++c)
    table[to == 1 ? c : c - 'a' + 'A'] = static_cast<uint8_t>(to == 1 ? c - 'a' + 'A' : c);
  for (const auto& pair : kAccentedPairs) table[pair[1 - to]] = pair[to];
  return table;
}
inline constexpr std::array<uint8_t, 256> kUpper = CaseTable(1);
inline constexpr std::array<uint8_t, 256> kLower = CaseTable(0);
}  // namespace cp437_case

inline char Cp437Upper(char ch) {
  return static_cast<char>(cp437_case::kUpper[static_cast<uint8_t>(ch)]);
}
inline char Cp437Lower(char ch) {
  return static_cast<char>(cp437_case::kLower[static_cast<uint8_t>(ch)]);
}
inline bool Cp437IsUpper(char ch) { return Cp437Lower(ch) != ch; }
inline bool Cp437IsLower(char ch) { return Cp437Upper(ch) != ch; }

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_CP437_H_
