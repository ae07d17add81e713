#include "output/sheet_xml.h"

#include <cstdint>

#include "platform/cp437.h"

namespace ferrule {

namespace {

// Bytes that go as they are: printable ASCII but the four XML escapes and
// the underscore, which may begin a text that reads as an escape.
constexpr bool Plain(uint8_t byte) {
  return byte >= 0x20 && byte < 0x80 && byte != '&' && byte != '<' && byte != '>' && byte != '"' &&
         byte != '_';
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// `_xHHHH_` at the start of `text`: what a reader takes for the escape of
// character HHHH.
bool LooksLikeEscape(std::string_view text) {
  if (text.size() < 7 || text[0] != '_' || text[1] != 'x' || text[6] != '_') return false;
  for (size_t i = 2; i < 6; ++i)
    if (!IsHex(text[i])) return false;
  return true;
}

void AppendEscape(std::string& out, uint8_t code) {  // _x00HH_
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "_x00";
  out.push_back(kHex[code >> 4]);
  out.push_back(kHex[code & 0xF]);
  out.push_back('_');
}

}  // namespace

size_t AppendXmlText(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // Whole runs of plain bytes at once: most values are nothing else.
    size_t run = i;
    while (run < text.size() && Plain(static_cast<uint8_t>(text[run]))) ++run;
    out.append(text.data() + i, run - i);
    if (run == text.size()) break;
    const char ch = text[run];
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>':
        if (out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0) {
          out += "&gt;";
        } else {
          out.push_back('>');
        }
        break;
      case '\t': out.push_back(ch); break;
      case '_':
        // A literal escape keeps its underscore as an escape of its own.
        if (LooksLikeEscape(text.substr(run))) {
          AppendEscape(out, '_');
        } else {
          out.push_back('_');
        }
        break;
      default: AppendCp437AsUtf8(static_cast<uint8_t>(ch), out); break;
    }
    i = run + 1;
  }
  return text.size();
}

bool NeedsPreservedSpace(std::string_view text) {
  return !text.empty() &&
         (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string_view::npos);
}

std::string ColumnName(int n) {
  std::string name;
  for (; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

size_t AppendLetteredXmlText(std::string& out, std::string_view text, const ExtraLetters& letters) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t letter = LetterOf(text[i], letters);
    if (letter == 0) continue;
    AppendXmlText(out, text.substr(start, i - start));
    AppendUtf8(letter, out);
    start = i + 1;
  }
  AppendXmlText(out, text.substr(start));
  return text.size();
}

}  // namespace ferrule
