#include "platform/pdf_text.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "support/pdf_writer.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::PdfLook;
using testing::PdfOfPages;
using testing::PdfOfReport;
using testing::PdfPage;

TEST(PdfTextTest, AReportIsKnownByItsNameOrItsFirstBytes) {
  EXPECT_TRUE(LooksLikePdf("DEALER.PDF", ""));
  EXPECT_TRUE(LooksLikePdf("dealer.pdf", ""));
  EXPECT_TRUE(LooksLikePdf("DEALER.TXT", "%PDF-1.4\n"));
  EXPECT_FALSE(LooksLikePdf("DEALER.TXT", "CYPRESS POINT"));
  EXPECT_FALSE(LooksLikePdf("PDF", ""));
}

// All of the text a reader of the opened PDF gets.
std::string TextOf(const std::string& pdf, std::string* refusal = nullptr) {
  PdfOpening opening = OpenPdfText(testing::FileOver(pdf), "REPORT.PDF");
  if (refusal) *refusal = opening.refusal;
  if (!opening.text) return {};
  std::string text;
  char buf[7];  // small reads: a page's text crosses many
  for (size_t got = 0;;) {
    EXPECT_EQ(0, opening.text->Read(buf, sizeof buf, &got).code());
    if (got == 0) break;
    text.append(buf, got);
  }
  return text;
}

// A report set in Courier comes back as it was printed: every column, the
// blank lines between lines with text, and a form feed where a page
// begins, with the rest of the page break's line as the new page's first.
TEST(PdfTextTest, APrintInCourierGivesBackItsLines) {
  if (!PdfReportsBuilt()) GTEST_SKIP() << "built without Poppler";
  const std::string report =
      "CYPRESS POINT MOTORS INC.          PAGE   1\r\n"
      "\r\n"
      "DEAL#  CUSTOMER NAME      T\r\n"
      "\f\r\n"
      "104501 ROBICHAUX, ANDRE L 1\r\n"
      "104502 THERIOT, MARIE C   4\r\n"
      "\f104503 CRESCENT (CITY) \\ 3\r\n";
  EXPECT_EQ(report, TextOf(PdfOfReport(report)));
  // Read again from the start, as the split does after it counts.
  PdfOpening opening = OpenPdfText(testing::FileOver(PdfOfReport(report)), "REPORT.PDF");
  ASSERT_TRUE(opening.text);
  char buf[4096];
  size_t got = 0;
  ASSERT_EQ(0, opening.text->Read(buf, sizeof buf, &got).code());
  ASSERT_EQ(0, opening.text->Seek(0).code());
  ASSERT_EQ(0, opening.text->Read(buf, sizeof buf, &got).code());
  EXPECT_EQ(report.substr(0, got), std::string(buf, got));
}

// A print through PostScript's standard encoding draws ' and ` as the
// typographic quotes; the report held the plain ones.
TEST(PdfTextTest, QuotesOfAPostScriptPrintAreTheReportsOwn) {
  if (!PdfReportsBuilt()) GTEST_SKIP() << "built without Poppler";
  PdfLook standard;
  standard.encoding = "StandardEncoding";
  EXPECT_EQ("O'NEAL `A`\r\n", TextOf(PdfOfPages({{{"O'NEAL `A`"}}}, standard)));
}

TEST(PdfTextTest, WinAnsiLettersComeBackAsUtf8) {
  if (!PdfReportsBuilt()) GTEST_SKIP() << "built without Poppler";
  EXPECT_EQ(
      "NU\xc3\x91"
      "EZ, JOS\xc3\x89\r\n",
      TextOf(PdfOfPages({{{"NU\xd1"
                           "EZ, JOS\xc9"}}})));
}

// Each PDF that is no print of lines is refused at its opening, with what
// it is and what to do.
TEST(PdfTextTest, APdfThatIsNoPrintOfLinesIsRefusedSayingWhy) {
  if (!PdfReportsBuilt()) GTEST_SKIP() << "built without Poppler";
  const std::string courier = PdfOfPages({{{"104501 A", "104502 B"}}});
  PdfLook helvetica;
  helvetica.font = "Helvetica";
  PdfPage rotated{{"104501 A"}};
  rotated.rotated = true;
  PdfPage scan;
  scan.image_only = true;
  struct Case {
    const char* what;
    std::string pdf;
    const char* refusal;
  };
  const Case kCases[] = {
      {"proportional", PdfOfPages({{{"WILLIAMS MIMI"}}}, helvetica),
       "text in a proportional font on page 1: print the report to a text file"},
      {"rotated", PdfOfPages({rotated}), "rotated text on page 1: print the report to a text file"},
      {"scanned", PdfOfPages({scan, scan}),
       "no text on any page, as in a scanned report: print the report to a text file, or read "
       "the PDF with OCR first"},
      {"cut short", courier.substr(0, courier.size() / 3),
       "a damaged PDF, or not a PDF: print the report to a text file"},
      {"not a PDF", "%PDF-\nnothing here\n",
       "a damaged PDF, or not a PDF: print the report to a text file"},
      {"empty", "", "the PDF cannot be read: print the report to a text file"},
  };
  for (const Case& c : kCases) {
    std::string refusal;
    EXPECT_EQ("", TextOf(c.pdf, &refusal)) << c.what;
    EXPECT_EQ(c.refusal, refusal) << c.what;
  }
}

// A page further on that is off the grid ends the read as a failed read
// does, naming the page.
TEST(PdfTextTest, ALaterPageOffTheGridEndsTheRead) {
  if (!PdfReportsBuilt()) GTEST_SKIP() << "built without Poppler";
  PdfPage rotated{{"104503 C"}};
  rotated.rotated = true;
  PdfOpening opening =
      OpenPdfText(testing::FileOver(PdfOfPages({{{"104501 A"}}, rotated})), "REPORT.PDF");
  ASSERT_TRUE(opening.text);
  char buf[4096];
  size_t got = 0;
  ASSERT_EQ(0, opening.text->Read(buf, sizeof buf, &got).code());
  EXPECT_EQ("104501 A\r\n", std::string(buf, got));
  try {
    (void)opening.text->Read(buf, sizeof buf, &got);
    ADD_FAILURE() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(kPdfRefused, end.code);
    EXPECT_EQ("ferrule: REPORT.PDF: rotated text on page 2: print the report to a text file",
              end.message);
  }
}

TEST(PdfTextTest, ABuildWithoutTheLibraryRefusesEveryPdf) {
  if (PdfReportsBuilt()) GTEST_SKIP() << "built with Poppler";
  PdfOpening opening = OpenPdfText(testing::FileOver("%PDF-1.4\n"), "REPORT.PDF");
  EXPECT_FALSE(opening.text);
  EXPECT_NE(std::string::npos, opening.refusal.find("built without Poppler"));
}

}  // namespace
}  // namespace ferrule
