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

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_CP437_H_
