// The import check's fixture (tests/import/): values that spreadsheet
// importers once misread (quotes, grouping commas, non-numbers in numeric
// fields, leading-zero zips, accented letters), run by the binary and
// compared byte for byte with tests/import/expected/.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

// Runs the real binary on a fresh copy of the fixture for each test and compares whole output
// files as bytes. SetUp fills a temporary directory, Run starts the binary there, and the tests
// read the results back, so the source tree stays unwritten. Latin-1 expectations are derived from
// the code page 437 files by AsLatin1.
class ImportFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = testing::SourceDir() + "/tests/import";
    for (const char* f : {"SHEETS.DAT", "DIF.INI", "ASC.INI"})
      fs::copy_file(fixture_ + "/" + f, dir_.File(f));
  }

  void Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"--no-wait", "--keys", "YY"};
    argv.insert(argv.end(), args.begin(), args.end());
    testing::BinaryResult r = testing::RunFerrule(dir_.path(), argv);
    // A fatal failure here leaves only Run; the calling test goes on to its own comparisons.
    ASSERT_EQ(0, r.exit_code) << r.err;
  }

  std::string Expected(const std::string& name) {
    return testing::ReadFile(fixture_ + "/expected/" + name);
  }

  std::string fixture_;
  testing::TempDir dir_;
};

// The fixture's three accented letters, code page 437 and Latin-1.
std::string AsLatin1(std::string text) {
  // One byte replaces one byte, so lengths and all other bytes stay as they were.
  for (char& c : text) {
    if (c == '\x90')
      c = '\xC9';  // É
    else if (c == '\xA5')
      c = '\xD1';  // Ñ
    else if (c == '\x82')
      c = '\xE9';  // é
  }
  return text;
}

TEST_F(ImportFixtureTest, DifAndAscKeepEveryValueWhole) {
  Run({"SHEETS", "DIF"});
  EXPECT_EQ(Expected("SHEETS.DIF"), testing::ReadFile(dir_.File("SHEETS.DIF")));
  Run({"SHEETS", "ASC"});
  EXPECT_EQ(Expected("SHEETS.ASC"), testing::ReadFile(dir_.File("SHEETS.ASC")));
  EXPECT_FALSE(testing::FileThere(dir_.File("SHEETS.LOG")));
}

TEST_F(ImportFixtureTest, Latin1ChangesOnlyTheAccentedLetters) {
  Run({"--charset", "latin-1", "SHEETS", "DIF"});
  EXPECT_EQ(AsLatin1(Expected("SHEETS.DIF")), testing::ReadFile(dir_.File("SHEETS.DIF")));
  // The second spelling of the charset must work too. The expected file has no header row, so the
  // test puts one in front.
  Run({"--charset", "LATIN1", "--header-row", "SHEETS", "ASC"});
  EXPECT_EQ(
      "\"Name\",\"Amount\",\"ZPcode\",\"Count\",\"City\"\r\n" + AsLatin1(Expected("SHEETS.ASC")),
      testing::ReadFile(dir_.File("SHEETS.ASC")));
}

TEST_F(ImportFixtureTest, UnknownCharsetIsRefusedBeforeAnything) {
  // Called directly because Run insists on exit code 0.
  testing::BinaryResult r =
      testing::RunFerrule(dir_.path(), {"--no-wait", "--charset", "ebcdic", "SHEETS", "DIF"});
  EXPECT_EQ(9, r.exit_code);
  EXPECT_NE(std::string::npos, r.err.find("--charset takes cp437, utf-8 or latin-1")) << r.err;
  EXPECT_FALSE(testing::FileThere(dir_.File("SHEETS.DIF")));
}

TEST_F(ImportFixtureTest, TwelveThousandRecordsCountInTheHeader) {
  std::string report;
  for (int i = 1; i <= 12000; ++i) report += "NAME " + std::to_string(i) + "\r\n";
  // Replaces the copied report; the copied INI files stay in use.
  testing::WriteFile(dir_.File("SHEETS.DAT"), report);
  Run({"SHEETS", "DIF"});
  std::string dif = testing::ReadFile(dir_.File("SHEETS.DIF"));
  // The expected text is 17 bytes long and must start at exactly byte 37.
  EXPECT_EQ("TUPLES\r\n0,12000\r\n", dif.substr(37, 17));
  size_t tuples = 0;
  // Moving on by one byte lets a line end that closes one match open the next.
  for (size_t at = 0; (at = dif.find("\r\nBOT\r\n", at)) != std::string::npos; ++at) ++tuples;
  EXPECT_EQ(12000u, tuples);
  EXPECT_EQ("-1,0\r\nEOD\r\n", dif.substr(dif.size() - 11));
}

}  // namespace
}  // namespace ferrule
