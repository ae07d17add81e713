#ifndef FERRULE_TESTS_SUPPORT_PDF_WRITER_H_
#define FERRULE_TESTS_SUPPORT_PDF_WRITER_H_

#include <string>
#include <vector>

namespace ferrule::testing {

// Small PDFs written by hand, as a printer driver writes a text report: one
// font of the standard set (not embedded, WinAnsi bytes), every line of a
// page set at the left margin and moved down by the line spacing.
struct PdfPage {
  std::vector<std::string> lines;  // WinAnsi bytes; an empty line is a line skipped
  bool rotated = false;            // the page's text turned a quarter
  bool image_only = false;         // no text at all: a filled rectangle, as a scan has
};

struct PdfLook {
  std::string font = "Courier";  // "Helvetica" for a proportional font
  // "StandardEncoding", as PostScript prints text: ' and ` are drawn as the
  // typographic quotes.
  std::string encoding = "WinAnsiEncoding";
  double size = 10;
  double leading = 12;
};

std::string PdfOfPages(const std::vector<PdfPage>& pages, const PdfLook& look = {});

// The text report `text` (lines ended by CR LF, a form feed at a line's
// start opening a new page) as a printer would set it in Courier.
std::string PdfOfReport(const std::string& text, const PdfLook& look = {});

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_PDF_WRITER_H_
