#ifndef FERRULE_PLATFORM_CP437_H_
#define FERRULE_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrule {

// Code page 437 bytes as Unicode. Byte 0 shows as a blank.
char32_t Cp437Glyph(uint8_t byte);
void AppendCp437AsUtf8(uint8_t byte, std::string& out);
std::string Cp437ToUtf8(std::string_view bytes);

// Code page 437 text for a device that reads UTF-8, such as the host's print
// queue: bytes below 128 stay as they are, so line ends, form feeds and
// printer commands (the log's escape sequence) keep their meaning; the
// others become their glyph.
std::string Cp437TextToUtf8(std::string_view bytes);

// Text in another character set turned into code page 437. A character
// that code page 437 lacks, and in UTF-8 a byte that starts no character,
// becomes kNotInCp437 and adds 1 to *lacking. Bytes 0 to 127 stay as they
// are (in UTF-8, the characters U+0000 to U+007F).
inline constexpr char kNotInCp437 = '?';
std::string Utf8ToCp437(std::string_view utf8, size_t* lacking);
std::string Latin1ToCp437(std::string_view latin1, size_t* lacking);

// Letter case in code page 437: 'a' to 'z' and the accented letters that
// the code page holds in both cases (\x82/\x90 e acute, \xA4/\xA5 n tilde,
// \x87/\x80 c cedilla, \x81/\x9A u diaeresis, \x84/\x8E a diaeresis,
// \x86/\x8F a ring, \x91/\x92 ae, \x94/\x99 o diaeresis). Every other
// byte, the accented letters without a capital among them, is its own case.
char Cp437Upper(char ch);
char Cp437Lower(char ch);
bool Cp437IsUpper(char ch);
bool Cp437IsLower(char ch);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_CP437_H_
