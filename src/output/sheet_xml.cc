#include "output/sheet_xml.h"

#include <cstdint>

#include "platform/cp437.h"

namespace ferrule {

namespace {

// Bytes that go as they are: printable ASCII but the four XML escapes.
constexpr bool Plain(uint8_t byte) {
  return byte >= 0x20 && byte < 0x80 && byte != '&' && byte != '<' && byte != '>' && byte != '"';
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
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out.push_back(ch); break;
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
