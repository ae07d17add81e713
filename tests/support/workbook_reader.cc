/*
 * Reads a workbook back into plain text lines so that tests can compare its cells. ReadWorkbook
 * unpacks the archive with ReadZip, loads the shared texts, then follows the sheet list through
 * the relationships to the worksheet parts, which SheetCells turns into lines. The XML is searched
 * as text rather than parsed, so the helpers depend on the tag and attribute spelling they look
 * for. Archive and lookup problems are appended to *errors while reading goes on where it can, so
 * a caller must check that string as well as the result.
 */
#include "support/workbook_reader.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace ferrule::testing {

namespace {

// Reads n bytes, lowest first, as zip stores its numbers: bytes 34 12 give 0x1234. The caller
// keeps at + n within b and n at 4 or less.
uint32_t Le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

std::string Attr(const std::string& tag, const std::string& name) {
  // The leading space keeps a search for r from matching the tail of a longer attribute name. The
  // 3 added below covers that space, the equals sign and the opening quote.
  size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  at += name.size() + 3;
  return tag.substr(at, tag.find('"', at) - at);
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out.push_back(s[i]);
      continue;
    }
    size_t end = s.find(';', i);
    std::string ent = s.substr(i + 1, end - i - 1);
    // Entities outside these four, numeric ones included, become "?". Scanning resumes after the
    // semicolon, so "&amp;lt;" gives "&lt;" and is not decoded twice.
    out += ent == "amp" ? "&" : ent == "lt" ? "<" : ent == "gt" ? ">" : ent == "quot" ? "\"" : "?";
    i = end;
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> ReadZip(const std::string& b, std::string* errors) {
  std::map<std::string, std::string> members;
  // The end record takes at least 22 bytes and stands last in the archive, so the search runs from
  // the back.
  size_t end = b.size() >= 22 ? b.rfind(std::string("PK\x05\x06", 4)) : std::string::npos;
  if (end == std::string::npos) {
    *errors += "no end of central directory\n";
    return members;
  }
  uint32_t count = Le(b, end + 10, 2), at = Le(b, end + 16, 4);
  for (uint32_t i = 0; i < count; ++i) {
    if (Le(b, at, 4) != 0x02014b50) {
      *errors += "bad central directory entry\n";
      break;
    }
    // Sizes and CRC come from the central directory, because a local header may leave them zero
    // when they follow the data.
    uint32_t crc = Le(b, at + 16, 4), packed = Le(b, at + 20, 4), size = Le(b, at + 24, 4);
    uint32_t name_len = Le(b, at + 28, 2), extra = Le(b, at + 30, 2), comment = Le(b, at + 32, 2);
    uint32_t local = Le(b, at + 42, 4);
    std::string name = b.substr(at + 46, name_len);
    at += 46 + name_len + extra + comment;
    // The local header has 30 fixed bytes, then a name and an extra field whose lengths may differ
    // from those in the directory, so they are read again here.
    size_t data = local + 30 + Le(b, local + 26, 2) + Le(b, local + 28, 2);
    std::string out(size, '\0');
    z_stream z{};
    // Negative window bits select raw deflate data without a zlib header, which is how zip holds
    // it. The method field is not consulted: members are taken to be deflated.
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + data));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = size;
    int rc = inflate(&z, Z_FINISH);
    if (rc != Z_STREAM_END || z.total_out != size) *errors += name + ": does not inflate\n";
    inflateEnd(&z);
    if (crc32(0, reinterpret_cast<const Bytef*>(out.data()), size) != crc)
      *errors += name + ": bad crc\n";
    // The member is kept even when a check above failed.
    members[name] = out;
  }
  return members;
}

// Column letters of a 1-based column number.
static std::string ColumnLetters(int n) {
  std::string name;
  // Letters have no zero digit, hence the n - 1. For 28, 27 % 26 = 1 gives B, then 27 / 26 = 1
  // gives A in front: "AB".
  for (; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

static int ColumnNumber(const std::string& ref) {
  int n = 0;
  for (char c : ref) {
    if (c < 'A' || c > 'Z') break;
    // Stops at the row digits: "AB12" gives 1 * 26 + 2 = 28.
    n = n * 26 + (c - 'A' + 1);
  }
  return n;
}

std::vector<std::string> SharedStringsOf(const std::string& xml) {
  std::vector<std::string> strings;
  for (size_t at = 0; (at = xml.find("<si>", at)) != std::string::npos;) {
    size_t end = xml.find("</si>", at);
    // Searching for the closing bracket skips attributes on the text tag. Just the first text of
    // an entry is taken, and entries keep their order because cells refer to them by index.
    size_t t = xml.find('>', xml.find("<t", at)) + 1;
    strings.push_back(Unescape(xml.substr(t, xml.find("</t>", t) - t)));
    at = end;
  }
  return strings;
}

std::vector<std::string> SheetCells(const std::string& xml,
                                    const std::vector<std::string>& strings) {
  std::vector<std::string> cells;
  std::string row = "0";
  int col = 0;
  for (size_t at = 0;;) {
    size_t c = xml.find("<c", at), r = xml.find("<row", at);
    // "<c" also starts tags such as <cols>, so the character after it must end the tag name.
    while (c != std::string::npos && xml[c + 2] != ' ' && xml[c + 2] != '>' && xml[c + 2] != '/')
      c = xml.find("<c", c + 2);
    // Whichever tag comes first is handled, so a row's number is set before its cells are read.
    if (r != std::string::npos && (c == std::string::npos || r < c)) {
      std::string tag = xml.substr(r, xml.find('>', r) - r + 1);
      row = Attr(tag, "r");
      col = 0;
      at = r + 4;
      continue;
    }
    if (c == std::string::npos) break;
    size_t tag_end = xml.find('>', c);
    std::string tag = xml.substr(c, tag_end - c + 1);
    bool empty = tag.ends_with("/>");
    size_t close = empty ? tag_end : xml.find("</c>", tag_end);
    std::string body = empty ? "" : xml.substr(tag_end + 1, close - tag_end - 1);
    std::string ref = Attr(tag, "r");
    // A cell without a reference stands right after the one before it: after column 2 comes 3, and
    // a new row starts again at 1.
    col = ref.empty() ? col + 1 : ColumnNumber(ref);
    std::string style = Attr(tag, "s");
    std::string line = ColumnLetters(col) + row + " " + (style.empty() ? "0" : style) + " ";
    // Tested before the type, since a formula cell may also carry a type and a stored value.
    if (body.find("<f") != std::string::npos) {
      line += "f";
    } else if (Attr(tag, "t") == "inlineStr") {
      size_t t = body.find("<t");
      t = body.find('>', t) + 1;
      line += "str " + Unescape(body.substr(t, body.find("</t>", t) - t));
    } else if (Attr(tag, "t") == "s") {
      size_t v = body.find("<v>") + 3;
      size_t n = std::stoul(body.substr(v, body.find("</v>", v) - v));
      // Indexes count from 0; with the default empty table a shared text shows as "(no string)".
      line += "str " + (n < strings.size() ? strings[n] : std::string("(no string)"));
    } else {
      size_t v = body.find("<v>") + 3;
      // The number stays as written in the XML, so a comparison also sees its formatting.
      line += "num " + body.substr(v, body.find("</v>", v) - v);
    }
    cells.push_back(line);
    at = close;
  }
  return cells;
}

std::vector<SheetDump> ReadWorkbook(const std::string& path, std::string* errors) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::map<std::string, std::string> zip = ReadZip(bytes.str(), errors);
  std::vector<SheetDump> sheets;
  // operator[] adds an empty text for an absent member, so an unreadable archive yields no sheets
  // rather than an exception. Map references stay valid while the later lookups insert.
  const std::string& book = zip["xl/workbook.xml"];
  const std::string& rels = zip["xl/_rels/workbook.xml.rels"];
  const std::vector<std::string> strings = SharedStringsOf(zip["xl/sharedStrings.xml"]);
  // The blank after "<sheet" keeps the enclosing <sheets> tag from matching.
  for (size_t at = 0; (at = book.find("<sheet ", at)) != std::string::npos; ++at) {
    std::string tag = book.substr(at, book.find('>', at) - at);
    std::string id = Attr(tag, "r:id");
    size_t rel = rels.find("Id=\"" + id + "\"");
    std::string target = rel == std::string::npos
                             ? ""
                             : Attr(rels.substr(rel - 1, rels.find('>', rel) - rel + 1), "Target");
    // Targets are taken relative to xl/: "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml". An id without a relationship leaves just "xl/", which is
    // reported as having no part.
    auto part = zip.find("xl/" + target);
    if (part == zip.end()) {
      *errors += "sheet " + Attr(tag, "name") + ": no part\n";
      continue;
    }
    sheets.push_back({Unescape(Attr(tag, "name")), SheetCells(part->second, strings)});
  }
  return sheets;
}

}  // namespace ferrule::testing
