// The PDF report reader on arbitrary bytes: every input is either refused
// at its opening, read to its end, or ended by a page off the grid, and
// never crashes, hangs or grows without bound. Only the PDF's text is
// read; no file of a run is written.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/dos_error.h"
#include "platform/pdf_text.h"
#include "platform/program_end.h"
#include "support/bytes_file.h"

namespace ferrule::fuzz {

int FuzzPdfText(const uint8_t* data, size_t size) {
  PdfOpening opening =
      OpenPdfText(testing::FileOver({reinterpret_cast<const char*>(data), size}), "FUZZ.PDF");
  Check(!opening.text == !opening.refusal.empty(), "neither a text nor a refusal");
  if (!opening.text) return 0;
  char buf[4096];
  try {
    for (size_t got = 1, total = 0; got > 0; total += got) {
      Check(opening.text->Read(buf, sizeof buf, &got).ok(), "a failed read of the text");
      Check(got <= sizeof buf, "a read longer than asked for");
      if (total > (64u << 20)) break;
    }
  } catch (const ProgramEnd& end) {
    Check(end.code == kPdfRefused, "a page's end with another code");
  }
  (void)opening.text->Close();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzPdfText(data, size);
}
#endif
