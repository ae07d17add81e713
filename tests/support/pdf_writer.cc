/*
 * Builds a whole PDF in memory as one string. PdfOfReport cuts a text into pages of lines and
 * passes them to PdfOfPages, which first collects the object bodies in a list, then writes them
 * out while noting where each starts for the cross-reference table. An object's number is its
 * place in that list plus one, so the references inside the bodies hold only while the order of
 * the pushes stays the same.
 */
#include "support/pdf_writer.h"

#include <cstdio>

namespace ferrule::testing {

namespace {

// A parenthesis or backslash has a meaning inside a PDF literal string, so each gets a backslash
// in front: a(b) becomes a\(b\).
std::string Escaped(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Content(const PdfPage& page, const PdfLook& look) {
  if (page.image_only) return "0.5 g 36 36 540 720 re f\n";
  std::string s = "BT /F1 " + Number(look.size) + " Tf " + Number(look.leading) + " TL ";
  s += page.rotated ? "0 1 -1 0 560 36 Tm " : "1 0 0 1 36 756 Tm ";
  for (const std::string& line : page.lines) s += "(" + Escaped(line) + ") Tj T* ";
  return s + "ET\n";
}

}  // namespace

std::string PdfOfPages(const std::vector<PdfPage>& pages, const PdfLook& look) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  const int first_page = 4;  // objects 1-3: catalog, pages, font
  // Each page takes two objects, its dictionary and then its content stream: page index 0 has 4
  // and 5, index 1 has 6 and 7.
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(first_page + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                    " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /" + look.font + " /Encoding /" +
                    look.encoding + " >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
        ">> >> /Contents " +
        std::to_string(first_page + 2 * i + 1) + " 0 R >>");
    const std::string content = Content(pages[i], look);
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it points at the first digit of "N 0 obj".
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t at : offsets) {
    char entry[24];
    // Each entry must be exactly 20 bytes, the blank before the line feed included.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\n";
  pdf += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string PdfOfReport(const std::string& text, const PdfLook& look) {
  std::vector<PdfPage> pages(1);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // After a last line without CR LF this lands past the end, which stops the loop.
    at = end + 2;
    while (!line.empty() && line[0] == '\f') {
      pages.emplace_back();
      line.erase(0, 1);
    }
    pages.back().lines.push_back(line);
  }
  return PdfOfPages(pages, look);
}

}  // namespace ferrule::testing
