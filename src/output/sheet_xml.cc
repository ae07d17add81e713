#include "output/sheet_xml.h"

#include <cstdint>

#include "platform/cp437.h"

namespace ferrule {

size_t AppendXmlText(std::string& out, std::string_view text) {
  for (char ch : text) {
    auto byte = static_cast<uint8_t>(ch);
    switch (ch) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\t': out.push_back(ch); continue;
      default: break;
    }
    if (byte >= 0x20 && byte < 0x80) {
      out.push_back(ch);
    } else {
      AppendCp437AsUtf8(byte, out);
    }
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

}  // namespace ferrule
