// Reports printed to PDF, run by the binary as a user would: the bundled
// example printed in Courier (examples/pdf/, made with enscript and
// ps2pdf) writes byte for byte what the text report writes, in every
// format; the grouped and service examples set in Courier by the tests' own
// writer do too; and a PDF that is no print of lines ends with one line and
// exit 13, writing nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp437.h"
#include "platform/pdf_text.h"
#include "support/pdf_writer.h"
#include "support/run_binary.h"
#include "support/test_support.h"
#ifdef FERRULE_WORKBOOK
#include "support/workbook_reader.h"
#endif

namespace ferrule {
namespace {

namespace fs = std::filesystem;

// The help file `help` with its input extension (line 11) made ".PDF".
std::string ForPdf(const std::string& help) {
  std::string text = help;
  size_t at = 0;
  for (int line = 1; line < 11; ++line) at = text.find("\r\n", at) + 2;
  EXPECT_EQ(".TXT", text.substr(at, 4));
  return text.replace(at, 4, ".PDF");
}

// Code page 437 text as the WinAnsi bytes a PDF's standard font prints.
std::string WinAnsiOf(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) {
    const char32_t u = c < 0x80 ? c : Cp437Glyph(c);
    out += static_cast<char>(u < 0x100 ? u : '?');
  }
  return out;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PdfReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PdfReportsBuilt()) GTEST_SKIP() << "built without Poppler";
    examples_ = testing::SourceDir() + "/examples";
  }

  // Runs `args` in `dir`, the report and help files already there.
  testing::BinaryResult Run(const testing::TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"--no-wait", "--keys", "YY"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::RunFerrule(dir.path(), argv);
  }

  // The files `names` of two folders have the same bytes.
  void ExpectSameFiles(const testing::TempDir& text, const testing::TempDir& pdf,
                       const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      ASSERT_TRUE(testing::FileThere(text.File(name))) << name;
      EXPECT_EQ(testing::ReadFile(text.File(name)), testing::ReadFile(pdf.File(name))) << name;
    }
  }

  std::string examples_;
};

TEST_F(PdfReportTest, TheBundledReportPrintedToPdfWritesWhatItsTextWrites) {
  struct Case {
    const char* help;
    std::vector<std::string> files;
  };
  const std::vector<std::string> db = {"DBT", "IX1", "IX2", "IX3"};
  const Case kCases[] = {
      {"ORRIS", {"DEALER.DIF", "DEALER.DUP", "DEALER.LOG"}},
      {"ASC", {"DEALER.ASC", "DEALER.DUP", "DEALER.LOG"}},
      {"MRG", {"DEALER.MRG", "DEALER.DUP", "DEALER.LOG"}},
      {"LTX", {"DEALER.LTX", "DEALER.DUP", "DEALER.LOG"}},
      {"XLSX", {"DEALER.LOG"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.help);
    const std::string help = std::string(c.help) + ".INI";
    testing::TempDir text, pdf;
    fs::copy_file(examples_ + "/DEALER.TXT", text.File("DEALER.TXT"));
    fs::copy_file(examples_ + "/" + help, text.File(help));
    fs::copy_file(examples_ + "/pdf/DEALER.PDF", pdf.File("DEALER.PDF"));
    testing::WriteFile(pdf.File(help), ForPdf(testing::ReadFile(examples_ + "/" + help)));
    ASSERT_EQ(0, Run(text, {"DEALER", c.help}).exit_code);
    testing::BinaryResult r = Run(pdf, {"DEALER", c.help});
    ASSERT_EQ(0, r.exit_code) << r.err;
    ExpectSameFiles(text, pdf, c.files);
    const std::string base = c.help == std::string("ORRIS") ? "HAVE" : c.help;
    for (const std::string& ext : db) ExpectSameFiles(text, pdf, {base + "USED." + ext});
#ifdef FERRULE_WORKBOOK
    if (c.help == std::string("XLSX")) {
      std::string errors;
      std::vector<testing::SheetDump> want =
          testing::ReadWorkbook(text.File("DEALER.xlsx"), &errors);
      std::vector<testing::SheetDump> got = testing::ReadWorkbook(pdf.File("DEALER.xlsx"), &errors);
      EXPECT_EQ("", errors);
      ASSERT_EQ(want.size(), got.size());
      for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(want[i].cells, got[i].cells);
    }
#endif
    // Split and removed, as the text report is.
    EXPECT_FALSE(testing::FileThere(pdf.File("DEALER.PDF")));
  }
}

// A report whose first bytes are a PDF's is read as one whatever its name,
// and the grouped (line patterns) and service (letters beyond ASCII)
// reports printed in Courier give their text's files.
TEST_F(PdfReportTest, APdfIsKnownByItsBytesAndEveryExampleReadsAsItsText) {
  struct Case {
    const char* folder;
    const char* report;
    const char* help;
    std::vector<std::string> files;
  };
  const Case kCases[] = {
      {"grouped", "SALES.TXT", "ORRIS", {"SALES.DIF", "SALES.LOG", "HAVEUSED.DBT"}},
      {"grouped", "SALES.TXT", "ASC", {"SALES.ASC", "SALES.LOG"}},
      {"service", "SERVICE.TXT", "SERVICE", {"SERVICE.ASC", "SERVICE.LOG"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.help);
    const std::string from = examples_ + "/" + c.folder + "/";
    const std::string help = std::string(c.help) + ".INI";
    const std::string base = std::string(c.report).substr(0, std::string(c.report).find('.'));
    testing::TempDir text, pdf;
    for (const testing::TempDir* dir : {&text, &pdf}) fs::copy_file(from + help, dir->File(help));
    fs::copy_file(from + c.report, text.File(c.report));
    testing::WriteFile(pdf.File(c.report),
                       testing::PdfOfReport(WinAnsiOf(testing::ReadFile(from + c.report))));
    ASSERT_EQ(0, Run(text, {base, c.help}).exit_code);
    testing::BinaryResult r = Run(pdf, {base, c.help});
    ASSERT_EQ(0, r.exit_code) << r.err;
    ExpectSameFiles(text, pdf, c.files);
  }
}

// The check and the draft read a PDF report as the run does: the same
// lines, the same first records, the same draft but for its names.
TEST_F(PdfReportTest, TheCheckAndTheDraftReadAPdfAsTheRunDoes) {
  testing::TempDir text, pdf;
  fs::copy_file(examples_ + "/DEALER.TXT", text.File("DEALER.TXT"));
  fs::copy_file(examples_ + "/ORRIS.INI", text.File("ORRIS.INI"));
  fs::copy_file(examples_ + "/pdf/DEALER.PDF", pdf.File("DEALER.PDF"));
  fs::copy_file(examples_ + "/pdf/PDF.INI", pdf.File("PDF.INI"));
  testing::BinaryResult want =
      testing::RunFerrule(text.path(), {"--check-help", "ORRIS", "DEALER"});
  testing::BinaryResult got = testing::RunFerrule(pdf.path(), {"--check-help", "PDF", "DEALER"});
  ASSERT_EQ(0, got.exit_code) << got.out << got.err;
  EXPECT_NE(std::string::npos, got.out.find("Input file DEALER.PDF (the report, not split yet): "
                                            "210 line(s), the longest 84 characters"))
      << got.out;
  const std::string records = "The first records a run would make";
  ASSERT_NE(std::string::npos, want.out.find(records));
  ASSERT_NE(std::string::npos, got.out.find(records));
  EXPECT_EQ(want.out.substr(want.out.find(records)), got.out.substr(got.out.find(records)));

  want = testing::RunFerrule(text.path(), {"--draft-help", "DEALER.TXT"});
  got = testing::RunFerrule(pdf.path(), {"--draft-help", "DEALER.PDF"});
  ASSERT_EQ(0, got.exit_code) << got.err;
  std::string renamed = got.out;
  for (size_t at; (at = renamed.find(".PDF")) != std::string::npos;) renamed.replace(at, 4, ".TXT");
  EXPECT_EQ(want.out, renamed);
}

// Each PDF that is no print of lines ends the run with its one line and
// exit 13 before anything is written: no database, no numbered line file,
// no log, no output, and the report kept.
TEST_F(PdfReportTest, APdfThatIsNoPrintOfLinesEndsWithOneLineAndWritesNothing) {
  testing::PdfLook helvetica;
  helvetica.font = "Helvetica";
  testing::PdfPage scan;
  scan.image_only = true;
  const std::string courier = testing::PdfOfPages({{{"104501 ROBICHAUX, ANDRE L"}}});
  struct Case {
    const char* what;
    std::string pdf;
    const char* line;
  };
  const Case kCases[] = {
      {"proportional", testing::PdfOfPages({{{"104501 ROBICHAUX, ANDRE L"}}}, helvetica),
       "ferrule: DEALER.PDF: text in a proportional font on page 1: print the report to a text "
       "file (exit 13)"},
      {"image only", testing::PdfOfPages({scan}),
       "ferrule: DEALER.PDF: no text on any page, as in a scanned report: print the report to a "
       "text file, or read the PDF with OCR first (exit 13)"},
      {"encrypted", testing::ReadFile(testing::SourceDir() + "/tests/pdf/ENCRYPTED.PDF"),
       "ferrule: DEALER.PDF: an encrypted PDF, which needs a password to be read: print the report "
       "to a text file (exit 13)"},
      {"damaged", courier.substr(0, 200),
       "ferrule: DEALER.PDF: a damaged PDF, or not a PDF: print the report to a text file (exit "
       "13)"},
  };
  const std::string help = ForPdf(testing::ReadFile(examples_ + "/ORRIS.INI"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    testing::WriteFile(dir.File("DEALER.PDF"), c.pdf);
    testing::WriteFile(dir.File("ORRIS.INI"), help);
    testing::BinaryResult r = Run(dir, {"DEALER"});
    EXPECT_EQ(kPdfRefused, r.exit_code);
    EXPECT_NE(std::string::npos, r.err.find(c.line)) << r.err;
    EXPECT_EQ((std::vector<std::string>{"DEALER.PDF", "ORRIS.INI"}), FilesIn(dir.path()));
  }
}

}  // namespace
}  // namespace ferrule
