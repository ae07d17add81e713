#ifndef FERRULE_PLATFORM_PDF_TEXT_H_
#define FERRULE_PLATFORM_PDF_TEXT_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace ferrule {

// A report printed to PDF, read back as the text report it was printed
// from: each page's characters put on the grid of the print's monospaced
// font (platform/page_grid.h), its lines ended by CR LF, a page break as a form
// feed opening the next page's first line. The text is UTF-8 whatever the
// PDF's fonts encode, and is read as a report in UTF-8 is. Pages are read
// one at a time as the text is read; the library itself keeps what it
// learns of the page tree up to the page read (some 2 KB a page), whether
// the document is opened once or anew.

// The exit code of a PDF report that cannot be read as a print of lines
// (DOS's "invalid data").
inline constexpr int kPdfRefused = 13;

// True when the program was built with the PDF library.
bool PdfReportsBuilt();

// True when `name` ends with ".PDF" (any case) or `opening` (the file's
// first bytes) starts with "%PDF-".
bool LooksLikePdf(std::string_view name, std::string_view opening);

struct PdfOpening {
  // The report's text, to be read as a text file (Read and Seek(0) only),
  // or null with `refusal` set.
  std::unique_ptr<HostFile> text;
  // What is wrong and what to do, for the one line the program ends with:
  // "text in a proportional font on page 1: print the report to a text
  // file".
  std::string refusal;
};

// Opens the PDF in `file` (named `name` in what is said of it; closed with
// the text) and reads as far as its first page with text, so that a PDF
// that is no print of lines (encrypted, damaged, no text layer, text in a
// proportional font, rotated or overlapping) is refused before anything is
// written. A page further on that is not on the grid ends the program as a
// failed read does, from the text's Read: a ProgramEnd with kPdfRefused
// and the refusal's line.
PdfOpening OpenPdfText(std::unique_ptr<HostFile> file, const std::string& name);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_PDF_TEXT_H_
