#ifndef FERRULE_OUTPUT_CHARSET_H_
#define FERRULE_OUTPUT_CHARSET_H_

#include <string>
#include <string_view>

#include "core/output_choices.h"
#include "platform/cp437.h"

namespace ferrule {

// The character set of the output and duplicates files. The program reads
// and works in code page 437; only what the writers emit is converted.
// Bytes 0 to 127 are written unchanged in every set (they are ASCII, and a
// control byte in a value is data, not one of the glyphs the PC screen
// draws for it). Bytes 128 to 255:
//   kCp437   unchanged;
//   kUtf8    the Unicode character of the code page 437 glyph, in UTF-8
//            (130 "é" gives C3 A9; 176, the blank fill, gives E2 96 91);
//   kLatin1  the ISO 8859-1 byte of that character when it has one (130
//            gives E9, 165 "Ñ" gives D1), otherwise kLatin1Substitute:
//            the box and shade characters (176 included), the Greek
//            letters but the sharp s and micro sign, and a few symbols.
inline constexpr char kLatin1Substitute = '?';

std::string ToOutputCharset(std::string_view cp437, OutputCharset charset);
// The same for text holding the stand-in bytes of letters code page 437
// lacks (platform/cp437.h): in UTF-8 and ISO 8859-1 the letters as the
// report has them (in ISO 8859-1 one beyond it as its nearest letter), in
// code page 437 their nearest letters.
std::string ToOutputCharset(std::string_view cp437, OutputCharset charset,
                            const ExtraLetters& letters);

// The reverse of ToOutputCharset, for what a user types: text in `charset`
// as code page 437, a letter it lacks as its nearest letter (as the
// database holds it), kNotInCp437 for anything else it lacks, counted in
// *lacking.
std::string FromOutputCharset(std::string_view text, OutputCharset charset, size_t* lacking);

// The names the command line takes for each set, in any letter case:
// "cp437" or "437", "utf-8" or "utf8", "latin-1", "latin1" or
// "iso-8859-1". False for any other name.
bool ParseCharsetName(std::string_view name, OutputCharset* charset);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_CHARSET_H_
