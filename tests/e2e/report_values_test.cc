// The values of a parts counter's report, on the real binary: ZIP+4 codes,
// accounting negatives, company names with a comma and the capitals of
// names, the local area code of the command line, and records with a blank
// VIN run twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"
#ifdef FERRULE_WORKBOOK
#include "support/workbook_reader.h"
#endif

namespace ferrule {
namespace {

using testing::Columns;
using testing::CrLf;

class ReportValuesTest : public ::testing::Test {
 protected:
  testing::BinaryResult Run(std::vector<std::string> options = {}, const std::string& keys = "YY") {
    testing::WriteFile(dir_.File("ORRIS.INI"), testing::HelpFileText(help_));
    options.insert(options.begin(), {"--no-wait", "--keys", keys});
    options.push_back("REP");
    return testing::RunFerrule(dir_.path(), options);
  }

  testing::HelpContents help_;
  testing::TempDir dir_;
};

// With ZP on, a ZIP+4 in the zip field stays, and one at the end of the
// city field moves whole, dash and all; five digits move as they did.
TEST_F(ReportValuesTest, ZipPlusFourIsKeptAndMovesWhole) {
  help_.output_ext = ".ASC";
  help_.rule_line = "ZP/";
  help_.fields = {{"City", 1, 1, 30, 'U'}, {"@ZPcode 2", 1, 31, 10, 'Z'}};
  testing::WriteFile(dir_.File("REP.DAT"),
                     CrLf({"MINDEN LA 71055-0466", "MINDEN LA 710550466",
                           Columns({{1, "MINDEN LA"}, {31, "71055-0466"}}),
                           Columns({{1, "MINDEN LA"}, {31, "710550466"}}), "NEW ORLEANS LA 70112",
                           Columns({{1, "NEW ORLEANS LA"}, {31, "70113"}}), "APT 1234567"}));
  const testing::BinaryResult r = Run();
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(CrLf({"\"MINDEN LA\",\"71055-0466\"", "\"MINDEN LA\",\"710550466\"",
                  "\"MINDEN LA\",\"71055-0466\"", "\"MINDEN LA\",\"710550466\"",
                  "\"NEW ORLEANS LA\",\"70112\"", "\"NEW ORLEANS LA\",\"70113\"",
                  "\"APT 1234567\",\"234567\""}),
            testing::ReadFile(dir_.File("REP.ASC")));
}

// A numeric field's accounting negative is the number with a minus in
// every format that writes numbers; what is no number stays text.
TEST_F(ReportValuesTest, AccountingNegativesAreNegativeNumbers) {
  help_.fields = {{"Amount", 1, 1, 12, 'N'}};
  testing::WriteFile(dir_.File("REP.DAT"), CrLf({"(390.64)", "268.10-", "390.64CR", "12.00 cr",
                                                 "(1,204.50)", "1,204.50", "N/A"}));
  struct Case {
    const char* ext;
    const char* file;
    std::string want;
  } kCases[] = {
      {".ASC", "REP.ASC",
       CrLf({"-390.64", "-268.10", "-390.64", "-12.00", "-1204.50", "1204.50", "\"N/A\""})},
      {".MRG", "REP.MRG",
       CrLf({"-390.64\\", "-268.10\\", "-390.64\\", "-12.00\\", "-1204.50\\", "1,204.50\\",
             "N/A\\"})},
  };
  for (const Case& c : kCases) {
    help_.output_ext = c.ext;
    const testing::BinaryResult r = Run();
    ASSERT_EQ(0, r.exit_code) << c.ext << r.err;
    EXPECT_EQ(c.want, testing::ReadFile(dir_.File(c.file))) << c.ext;
  }
  help_.output_ext = ".DIF";
  ASSERT_EQ(0, Run().exit_code);
  const std::string dif = testing::ReadFile(dir_.File("REP.DIF"));
  for (const char* cell :
       {"BOT\r\n0,-390.64\r\nV\r\n", "BOT\r\n0,-268.10\r\nV\r\n", "BOT\r\n0,-390.64\r\nV\r\n-1,0",
        "BOT\r\n0,-12.00\r\nV\r\n", "BOT\r\n0,-1204.50\r\nV\r\n", "BOT\r\n1,0\r\n\"N/A\"\r\n"})
    EXPECT_NE(std::string::npos, dif.find(cell)) << cell << "\n" << dif;
#ifdef FERRULE_WORKBOOK
  help_.output_ext = ".XLSX";
  ASSERT_EQ(0, Run().exit_code);
  std::string errors;
  const auto sheets = testing::ReadWorkbook(dir_.File("REP.xlsx"), &errors);
  EXPECT_EQ("", errors);
  ASSERT_FALSE(sheets.empty());
  const std::vector<std::string>& cells = sheets[0].cells;
  for (const char* cell : {"A2 0 num -390.64", "A3 0 num -268.1", "A4 0 num -390.64",
                           "A5 0 num -12", "A6 0 num -1204.5", "A8 0 str N/A"})
    EXPECT_NE(cells.end(), std::find(cells.begin(), cells.end(), cell)) << cell;
#endif
}

// FL on names in mixed case: a legal form after the comma makes a company;
// O', D', Mc, a hyphen and the numerals keep their capitals.
TEST_F(ReportValuesTest, CompanyFormsAndTheCapitalsOfNames) {
  help_.output_ext = ".ASC";
  help_.input_ext = ".TXT";
  help_.rule_line = "FL/";
  help_.fields = {{"@Fname 1", 1, 1, 30, 'M'}, {"@Lname 2", 0, 0, 0, 'M'}};
  testing::WriteFile(
      dir_.File("REP.TXT"),
      CrLf({"ACME BODY SHOP, INC.", "BAYOU FLEET SERVICES, LLC", "O'NEIL, PATRICK J",
            "D'AMICO, ANTHONY", "MCKINNEY III, ROBERT", "SMITH-JONES, MARY", "ROBINSON, JAMES"}));
  const testing::BinaryResult r = Run();
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(CrLf({"\"Company Name\",\"Acme Body Shop, Inc.\"",
                  "\"Company Name\",\"Bayou Fleet Services, LLC\"", "\"Patrick J\",\"O'Neil\"",
                  "\"Anthony\",\"D'Amico\"", "\"Robert\",\"McKinney III\"",
                  "\"Mary\",\"Smith-Jones\"", "\"James\",\"Robinson\""}),
            testing::ReadFile(dir_.File("REP.ASC")));
  const std::string log = testing::ReadFile(dir_.File("REP.LOG"));
  EXPECT_NE(std::string::npos, log.find("\r\n   1 Company Name ?  Acme Body Shop, Inc.\r\n"));
  EXPECT_NE(std::string::npos, log.find("\r\n   2 Company Name ?  Bayou Fleet Services, LLC\r\n"));
}

// --area-code names the local area code type H drops: shown on the second
// page and by --check-help; none keeps every area code; a bad one refused.
TEST_F(ReportValuesTest, AreaCodeOfTheCommandLine) {
  help_.output_ext = ".ASC";
  help_.fields = {{"Phone", 1, 1, 14, 'H'}};
  testing::WriteFile(dir_.File("REP.DAT"),
                     CrLf({"318-555-0142", "504-555-0187", "555-0123", "(318) 555-0199"}));
  struct Case {
    std::vector<std::string> options;
    std::string want;
    const char* page;
  } kCases[] = {
      {{},
       CrLf({"\"(318)555-0142\"", "\"555-0187\"", "\"555-0123\"", "\"(318)555-0199\""}),
       "Drop area code 504 from telephones"},
      {{"--area-code", "318"},
       CrLf({"\"555-0142\"", "\"(504)555-0187\"", "\"555-0123\"", "\"555-0199\""}),
       "Drop area code 318 from telephones"},
      {{"--area-code=none"},
       CrLf({"\"(318)555-0142\"", "\"(504)555-0187\"", "\"555-0123\"", "\"(318)555-0199\""}),
       "Keep every telephone's area code"},
  };
  for (const Case& c : kCases) {
    std::filesystem::remove(dir_.File("s.txt"));
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--screens", "s.txt"});
    const testing::BinaryResult r = Run(options);
    ASSERT_EQ(0, r.exit_code) << r.err;
    EXPECT_EQ(c.want, testing::ReadFile(dir_.File("REP.ASC"))) << c.page;
    const auto shots = testing::Snapshots(testing::ReadFile(dir_.File("s.txt")));
    ASSERT_GE(shots.size(), 2u);
    EXPECT_NE(std::string::npos, shots[1].find(c.page)) << shots[1];
    std::vector<std::string> check = c.options;
    check.insert(check.end(), {"--check-help", "ORRIS.INI"});
    const testing::BinaryResult checked = testing::RunFerrule(dir_.path(), check);
    EXPECT_NE(std::string::npos, checked.out.find(std::string(c.page) + " (--area-code)\n"))
        << checked.out;
  }
  const std::string before = testing::ReadFile(dir_.File("REP.ASC"));
  const testing::BinaryResult r = Run({"--area-code", "5040"});
  EXPECT_EQ(9, r.exit_code);
  EXPECT_NE(std::string::npos,
            r.err.find("--area-code takes an area code of three digits or none, not 5040"))
      << r.err;
  EXPECT_EQ(before, testing::ReadFile(dir_.File("REP.ASC")));  // nothing run
}

// Records with a blank VIN, the same report run twice: the second run
// holds every record (none written, "Duplicate Entry" with Dups in Log)
// and stores nothing again.
TEST_F(ReportValuesTest, BlankVinsRunTwiceStoreNothingNew) {
  help_.dups = help_.dups_in_log = help_.use_index = "TRUE";
  help_.index_count = 3;
  help_.fields = {
      {"@Cusid 1|1", 1, 1, 8, 'T'}, {"@Vin# 2|2", 1, 10, 17, 'T'}, {"@Deal# 3|3", 1, 28, 7, 'N'}};
  const std::string report = CrLf(
      {Columns({{1, "ROBPINE4"}, {10, "1FTRX18W6XKA04217"}, {28, "2600451"}}),
       Columns({{1, "O'NBROA8"}, {28, "2600452"}}), Columns({{1, "MCKSIBL2"}, {28, "2600454"}}),
       Columns({{1, "CALMILL4"}, {10, "1GCHK29U07E198822"}})});
  testing::WriteFile(dir_.File("REP.DAT"), report);
  testing::BinaryResult r = Run({}, "YYN");
  ASSERT_EQ(0, r.exit_code) << r.err;
  const std::string dbt = testing::ReadFile(dir_.File("HAVEUSED.DBT"));
  EXPECT_NE(std::string::npos, testing::ReadFile(dir_.File("REP.DIF")).find("TUPLES\r\n0,4"));

  r = Run({}, "YYN");  // "REP.DAT run before?" N
  ASSERT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(dbt, testing::ReadFile(dir_.File("HAVEUSED.DBT")));
  EXPECT_FALSE(testing::FileThere(dir_.File("REP.DIF")));  // no record written: erased
  EXPECT_FALSE(testing::FileThere(dir_.File("REP.DUP")));
  const std::string log = testing::ReadFile(dir_.File("REP.LOG"));
  size_t reports = 0;
  for (size_t at = 0;
       (at = log.find("WARNING Duplicate Entry!!....: Do Have", at)) != std::string::npos; ++at)
    ++reports;
  EXPECT_EQ(4u, reports) << log;
  const testing::BinaryResult check = testing::RunFerrule(dir_.path(), {"--check-db", "HAVEUSED"});
  EXPECT_EQ(0, check.exit_code) << check.out;
}

// The parts report of examples/parts, run as a user would: a first run,
// then the same report again beside the database the first left, which
// stores nothing new and writes no record.
TEST(PartsExampleTest, FirstRunThenTheSameReportAgain) {
  const std::string parts = testing::SourceDir() + "/examples/parts";
  testing::TempDir first, again;
  for (const testing::TempDir* dir : {&first, &again}) {
    for (const char* f : {"PARTS.TXT", "PARTS.INI"})
      std::filesystem::copy_file(parts + "/" + f, dir->File(f));
    if (dir == &again)
      for (const char* f : {"PARTSUSED.DBT", "PARTSUSED.IX1", "PARTSUSED.IX2", "PARTSUSED.IX3"})
        std::filesystem::copy_file(first.File(f), again.File(f));
    const testing::BinaryResult r = testing::RunFerrule(
        dir->path(), {"--no-wait", "--keys", "YY", "--area-code", "318", "--input-charset", "utf-8",
                      "--charset", "utf-8", "PARTS", "PARTS"});
    ASSERT_EQ(0, r.exit_code) << r.err;
    const std::string want = parts + "/expected/" + (dir == &first ? "PARTS" : "AGAIN");
    int compared = 0;
    for (const auto& e : std::filesystem::directory_iterator(want)) {
      const std::string file = e.path().filename().string();
      EXPECT_EQ(testing::ReadFile(e.path().string()), testing::ReadFile(dir->File(file))) << file;
      ++compared;
    }
    EXPECT_EQ(dir == &first ? 6 : 5, compared);
  }
  EXPECT_FALSE(testing::FileThere(again.File("PARTS.DIF")));
  EXPECT_EQ(testing::ReadFile(first.File("PARTSUSED.DBT")),
            testing::ReadFile(again.File("PARTSUSED.DBT")));
}

}  // namespace
}  // namespace ferrule
