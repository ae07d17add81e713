// Letters that code page 437 lacks, read from a UTF-8 report: written as
// the report has them (after the case rules) where the output is Unicode,
// as their nearest code page 437 letters in code page 437 files and the
// used-records database; ? only for what is no letter.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"
#include "support/workbook_reader.h"

namespace ferrule {
namespace {

using testing::RunFerrule;

// Name in upper case (the customer ID key), VIN, deal, the name in mixed
// case; the last name holds a CJK character, which has no letter.
const std::vector<std::string> kReport = {
    "RA\u00DAL       V1    D1",      "ZO\u00CB        V2    D2", "CH\u00C2TEAU    V3    D3",
    "N\u00DA\u00D1EZ      V4    D4", "LI\u674E        V5    D5",
};

testing::HelpContents LettersHelp(const std::string& output_ext, bool database) {
  testing::HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 11, 'U'},
                 {"@Vin# 2|2", 1, 12, 6, 'T'},
                 {"@Deal# 3|3", 1, 18, 2, 'T'},
                 {"Name", 1, 1, 11, 'M'}};
  help.output_ext = output_ext;
  if (database) {
    help.use_index = "TRUE";
    help.index_count = 3;
    help.db_path = "SVCUSED";
  }
  return help;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// The names of each record: the upper-case one, then the mixed-case one.
std::string DifOf(const std::vector<std::pair<std::string, std::string>>& names) {
  std::vector<std::string> lines;
  int n = 0;
  for (const auto& [upper, mixed] : names) {
    ++n;
    for (const std::string& line :
         {std::string("-1,0"), std::string("BOT"), std::string("1,0"), "\"" + upper + "\"",
          std::string("1,0"), "\"V" + std::to_string(n) + "\"", std::string("1,0"),
          "\"D" + std::to_string(n) + "\"", std::string("1,0"), "\"" + mixed + "\""})
      lines.push_back(line);
  }
  lines.push_back("-1,0");
  lines.push_back("EOD");
  return Lines(lines);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(LettersE2eTest, DifInUtf8HasTheLettersAndCodePage437TheNearestOnes) {
  struct {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> names;
  } cases[] = {
      {{"--charset", "utf-8"},
       {{"RA\u00DAL", "Ra\u00FAl"},
        {"ZO\u00CB", "Zo\u00EB"},
        {"CH\u00C2TEAU", "Ch\u00E2teau"},
        {"N\u00DA\u00D1EZ", "N\u00FA\u00F1ez"},
        {"LI?", "Li?"}}},
      // Code page 437 has the small letters ú, ë, â and ñ, not the capitals.
      {{},
       {{"RAUL", "Ra\xA3l"},
        {"ZOE", "Zo\x89"},
        {"CHATEAU", "Ch\x83teau"},
        {"NU\xA5"
         "EZ",
         "N\xA3\xA4"
         "ez"},
        {"LI?", "Li?"}}},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(LettersHelp(".DIF", true)));
    testing::WriteFile(dir.File("SVC.DAT"), Lines(kReport));
    std::vector<std::string> args = {"--no-wait", "--keys", "YYY", "--input-charset", "utf-8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("SVC");
    testing::BinaryResult r = RunFerrule(dir.path(), args);
    ASSERT_EQ(0, r.exit_code) << r.err;
    const std::string dif = testing::ReadFile(dir.File("SVC.DIF"));
    // The records, past the header.
    EXPECT_EQ(DifOf(c.names), dif.substr(dif.find("-1,0"))) << dif;

    // The database holds the nearest letters, whatever the output's set.
    r = RunFerrule(dir.path(), {"--dump-db", "SVCUSED"});
    EXPECT_NE(std::string::npos, r.out.find(",RAUL,V1,")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(",NU\xA5"
                                            "EZ,V4,"))
        << r.out;
    EXPECT_EQ(std::string::npos, r.out.find('\x01')) << r.out;
    // A key typed with the letter finds it.
    r = RunFerrule(dir.path(), {"--find-db", "SVCUSED", "RA\u00DAL", "--charset=utf-8"});
    EXPECT_EQ(0, r.exit_code) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find(",RAUL,V1,")) << r.out;

    const std::string log = testing::ReadFile(dir.File("SVC.LOG"));
    EXPECT_EQ(1u, Count(log,
                        "SVC.DAT record 1: a letter code page 437 lacks was read; code "
                        "page 437 files and the database hold its nearest letter (said "
                        "once a run)"))
        << log;
    EXPECT_EQ(1u, Count(log, "SVC.DAT record 5: a character code page 437 lacks was read as ?"))
        << log;
  }
}

TEST(LettersE2eTest, WorkbookCellsHoldTheLettersAsTheReportHasThem) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(LettersHelp("XLSX", false)));
  testing::WriteFile(dir.File("SVC.DAT"), Lines(kReport));
  testing::BinaryResult r =
      RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "--input-charset", "utf-8", "SVC"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  std::string errors;
  const std::vector<testing::SheetDump> sheets =
      testing::ReadWorkbook(dir.File("SVC.xlsx"), &errors);
  ASSERT_EQ("", errors);
  ASSERT_FALSE(sheets.empty());
  const std::vector<std::string>& cells = sheets[0].cells;
  auto has = [&](const std::string& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
  };
  std::string all;
  for (const std::string& cell : cells) all += cell + "\n";
  EXPECT_TRUE(has("A2 0 str RA\u00DAL")) << all;
  EXPECT_TRUE(has("D2 0 str Ra\u00FAl"));
  EXPECT_TRUE(has("A4 0 str CH\u00C2TEAU"));
  EXPECT_TRUE(has("D5 0 str N\u00FA\u00F1ez"));
  EXPECT_TRUE(has("D6 0 str Li?"));
}

// Every format in every set: the record's text is made, then written in
// the file's set.
TEST(LettersE2eTest, EveryFormatWritesTheLettersInItsSet) {
  struct {
    const char* ext;
    const char* charset;
    std::string first_line;
  } cases[] = {
      {".ASC", "latin-1", "\"RA\xDAL\",\"V1\",\"D1\",\"Ra\xFAl\""},
      {".ASC", "cp437", "\"RAUL\",\"V1\",\"D1\",\"Ra\xA3l\""},
      {".MRG", "utf-8", "RA\u00DAL\\V1\\D1\\Ra\u00FAl\\"},
      {".LTX", "utf-8", "RA\u00DAL   V1   D1   Ra\u00FAl   "},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    testing::HelpContents help = LettersHelp(c.ext, false);
    help.blanks = "TRUE";
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    testing::WriteFile(dir.File("SVC.DAT"), Lines(kReport));
    for (const char* threads : {"1", "4"}) {
      testing::BinaryResult r =
          RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "--input-charset", "utf-8",
                                  "--charset", c.charset, "--threads", threads, "SVC"});
      ASSERT_EQ(0, r.exit_code) << r.err;
      const std::string out = testing::ReadFile(dir.File(std::string("SVC") + c.ext));
      EXPECT_EQ(0u, out.find(c.first_line + "\r\n")) << c.ext << c.charset << threads << out;
    }
  }
}

// --check-help shows the records in the terminal's set: the letters in
// UTF-8, their nearest ones in code page 437, never a stand-in byte.
TEST(LettersE2eTest, CheckHelpShowsTheLettersInTheTerminalsSet) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(LettersHelp(".DIF", false)));
  testing::WriteFile(dir.File("SVC.DAT"), Lines(kReport));
  testing::BinaryResult r = RunFerrule(
      dir.path(),
      {"--check-help", "ORRIS.INI", "SVC", "--input-charset", "utf-8", "--charset", "utf-8"});
  EXPECT_NE(std::string::npos, r.out.find("[RA\u00DAL ")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("= \"N\u00FA\u00F1ez\"")) << r.out;
  r = RunFerrule(dir.path(), {"--check-help", "ORRIS.INI", "SVC", "--input-charset", "utf-8"});
  EXPECT_NE(std::string::npos, r.out.find("= \"RAUL\"")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("= \"Ra\xA3l\"")) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find('\x01')) << r.out;
}

// A split report keeps the letters in its numbered line files (UTF-8, with
// the mark), so that the run on them, and a run again on the same files,
// writes them.
TEST(LettersE2eTest, SplitReportKeepsTheLettersForThisRunAndTheNext) {
  testing::TempDir dir;
  testing::HelpContents help = LettersHelp(".DIF", false);
  help.brk = "TRUE";
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  std::vector<std::string> report = {"HEAD", "\f"};
  report.insert(report.end(), kReport.begin(), kReport.end());
  testing::WriteFile(dir.File("SVC.DAT"), Lines(report));
  const std::vector<std::string> args = {"--no-wait", "--keys",    "YY",    "--input-charset",
                                         "utf-8",     "--charset", "utf-8", "SVC"};
  testing::BinaryResult r = RunFerrule(dir.path(), args);
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(0u, testing::ReadFile(dir.File("SVC.1")).find("\xEF\xBB\xBFRA\u00DAL"));
  const std::string first = testing::ReadFile(dir.File("SVC.DIF"));
  EXPECT_NE(std::string::npos, first.find("\"N\u00FA\u00F1ez\"")) << first;
  std::vector<std::string> again = args;
  again[2] = "YYY";  // already split
  r = RunFerrule(dir.path(), again);
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(first, testing::ReadFile(dir.File("SVC.DIF")));
}

}  // namespace
}  // namespace ferrule
