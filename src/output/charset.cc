/*
 * Converts text between CP437 and the output character set, and reads the name of such a set.
 * Letters that CP437 lacks travel beside the text in an ExtraLetters.
 */
#include "output/charset.h"

#include <cstdint>

#include "core/text_ops.h"
#include "platform/cp437.h"

namespace ferrule {

std::string ToOutputCharset(std::string_view cp437, OutputCharset charset) {
  if (charset == OutputCharset::kCp437) return std::string(cp437);
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    // Made unsigned first, because a plain char may be negative from 0x80 on and would pass the
    // ASCII test.
    auto byte = static_cast<uint8_t>(ch);
    if (byte < 0x80) {
      out.push_back(ch);
    } else if (charset == OutputCharset::kUtf8) {
      AppendCp437AsUtf8(byte, out);
    } else {
      char32_t cp = Cp437Glyph(byte);
      // Latin-1 bytes equal the first 256 Unicode code points: é (U+00E9) becomes 0xE9, while a
      // box line (U+2500) is substituted.
      out.push_back(cp < 0x100 ? static_cast<char>(cp) : kLatin1Substitute);
    }
  }
  return out;
}

std::string ToOutputCharset(std::string_view cp437, OutputCharset charset,
                            const ExtraLetters& letters) {
  std::string out;
  switch (charset) {
    // CP437 has no place for the extra letters, so they are folded into the text.
    case OutputCharset::kCp437: return FoldedExtraLetters(cp437, letters);
    case OutputCharset::kUtf8: AppendCp437AsUtf8(cp437, letters, out); break;
    case OutputCharset::kLatin1: AppendCp437AsLatin1(cp437, letters, kLatin1Substitute, out); break;
  }
  return out;
}

std::string FromOutputCharset(std::string_view text, OutputCharset charset, size_t* lacking) {
  ExtraLetters letters;
  std::string cp437;
  switch (charset) {
    case OutputCharset::kUtf8: cp437 = Utf8ToCp437(text, lacking, &letters); break;
    case OutputCharset::kLatin1: cp437 = Latin1ToCp437(text, lacking, &letters); break;
    case OutputCharset::kCp437: return std::string(text);
  }
  // Has to follow the conversion, which fills `letters`. CP437 input returned earlier, leaving
  // `lacking` untouched.
  FoldExtraLetters(cp437, letters);
  return cp437;
}

// Case is ignored; an unknown name returns false and leaves `*charset` as it was.
bool ParseCharsetName(std::string_view name, OutputCharset* charset) {
  std::string upper = ToUpperCase(name);
  if (upper == "CP437" || upper == "437") {
    *charset = OutputCharset::kCp437;
  } else if (upper == "UTF-8" || upper == "UTF8") {
    *charset = OutputCharset::kUtf8;
  } else if (upper == "LATIN-1" || upper == "LATIN1" || upper == "ISO-8859-1") {
    *charset = OutputCharset::kLatin1;
  } else {
    return false;
  }
  return true;
}

}  // namespace ferrule
