// The record rules seen through the whole program: a help file, a ".TXT"
// report of one listing, ASC output read back one record per line, and the
// exception log read back byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "driver/run_cycle.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"
#include "support/whole_run.h"

namespace ferrule {
namespace {

using testing::Asc;
using testing::LinesOf;
using testing::LogHead;
using testing::ReportLine;
using testing::ScreenAtQuestion;

using testing::CrLf;
using testing::HelpBlock;
using testing::HelpContents;

class RecordRulesRunTest : public ::testing::Test {
 protected:
  RecordRulesRunTest() : host(dir.path()) {
    help.input_ext = ".TXT";
    help.output_ext = ".ASC";
  }

  // Writes ORRIS.INI and the report REP with the help file's input
  // extension, and runs the program once on it.
  int Run(const std::vector<std::string>& report) {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    std::string text;
    for (const std::string& line : report) text += line + "\r\n";
    testing::WriteFile(dir.File("REP" + help.input_ext), text);
    host.keys = "YY";
    return RunCycle(host, {"REP"}, &message);
  }

  std::string File(const std::string& name) { return testing::ReadFile(dir.File(name)); }
  std::vector<std::string> Output() { return LinesOf(File("REP.ASC")); }

  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  HelpContents help;
  std::string message;
};

// ---------------------------------------------------------------------------
// Name rules: FL, TI, FM, FD and the changed-name line.

// Name from column 1, middle initial 31, suffix 33, title 37, customer ID 39.
// The last name and Dear are not in the report; the rules fill them.
std::vector<HelpBlock> NameFields() {
  return {{"@Fname 1", 1, 1, 30, 'M'}, {"Middle", 1, 31, 2, 'T'},  {"@Lname 3", 0, 0, 0, 'T'},
          {"Suffix", 1, 33, 4, 'T'},   {"@Titl 5", 1, 37, 2, 'T'}, {"@Dear 6", 0, 0, 0, 'T'},
          {"@Cusid 7", 1, 39, 8, 'T'}};
}

struct NameCase {
  const char* name;
  const char* middle;
  const char* suffix;
  const char* title;
  const char* cusid;
  // Fname, Middle, Lname, Suffix, Titl, Dear, Cusid as written.
  std::vector<std::string> out;
};

std::vector<std::string> NameReport(const std::vector<NameCase>& cases) {
  std::vector<std::string> report;
  for (const NameCase& c : cases) {
    report.push_back(
        ReportLine({{1, c.name}, {31, c.middle}, {33, c.suffix}, {37, c.title}, {39, c.cusid}}));
  }
  return report;
}

void ExpectRecords(const std::vector<NameCase>& cases, const std::vector<std::string>& output) {
  ASSERT_EQ(cases.size(), output.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Asc(cases[i].out), output[i]) << "record " << i + 1 << ": " << cases[i].name;
}

TEST_F(RecordRulesRunTest, NameRulesSplitCompleteAndGreetEachRecord) {
  help.fields = NameFields();
  help.rule_line = "FL/TI/FM/FD/";
  // clang-format off
  const std::vector<NameCase> cases = {
      // The split, the middle initial and suffix, the first word as Dear.
      {"SMITH, JOHN", "A", "JR", "1", "C1",
       {"John A.", "A", "Smith JR.", "JR", "Mr.", "John", "C1"}},
      // Two words after the comma stay; an empty middle initial adds no period.
      {"SMITH, JOHN A", "", "", "3", "C2", {"John A", "", "Smith", "", "Miss", "John", "C2"}},
      // Three words: the space after the comma leaves one word.
      {"SMITH, JOHN A B", "", "", "4", "C3", {"John", "", "Smith", "", "Mrs.", "John", "C3"}},
      // Couples keep one first name each; Dear takes the whole couple.
      {"SMITH, JOHN A & MARY B", "", "", "5", "ABCDEFGH",
       {"John & Mary", "", "Smith", "", "Dr.", "John & Mary", "ABCDEFGH"}},
      {"SMITH, JOHN & MARY ANN", "", "", "6", "",
       {"John & Mary", "", "Smith", "", "Rev.", "John & Mary", ""}},
      // Three words with the ampersand stay as they are, yet are noted; the
      // middle initial comes before Dear is taken.
      {"SMITH, JOHN & MARY", "B", "", "9", "",
       {"John & Mary B.", "B", "Smith", "", "Ms.", "John & Mary B.", ""}},
      // No comma: a company.
      {"ACME MOTORS", "", "", "", "",
       {"Company Name", "", "Acme Motors", "", "", "Company", ""}},
      // The last comma splits.
      {"SMITH, JONES, MARY", "", "", "2", "", {"Mary", "", "Smith, Jones", "", "", "Mary", ""}},
      // The numeral that mixed case lowered is raised again.
      {"SMITH III, JOHN", "", "", "7", "", {"John", "", "Smith III", "", "", "John", ""}},
      // No space after the comma: the first two words stay.
      {"SMITH,JOHN A B", "", "", "8", "", {"John A", "", "Smith", "", "", "John", ""}},
      // Only the first character of the title counts.
      {"SMITH, ANN", "", "", "Mr", "", {"Ann", "", "Smith", "", "", "Ann", ""}},
  };
  // clang-format on
  EXPECT_EQ(0, Run(NameReport(cases))) << message;
  ExpectRecords(cases, Output());
  EXPECT_EQ(LogHead("REP.LOG") +
                CrLf({"   3 ID# C3    .. Was :  John A B" + std::string(25, ' ') + " Now :  John",
                      "   4 ID# ABCDEF.. Was :  John A & Mary B" + std::string(18, ' ') +
                          " Now : John & Mary",
                      "   5 ID#       .. Was :  John & Mary Ann" + std::string(18, ' ') +
                          " Now : John & Mary",
                      "   6 ID#       .. Was :  John & Mary" + std::string(22, ' ') +
                          " Now : John & Mary",
                      "   7 Company Name ?  Acme Motors",
                      "  10 ID#       .. Was : John A B" + std::string(26, ' ') + " Now : John A"}),
            File("REP.LOG"));
}

TEST_F(RecordRulesRunTest, LastNameDearTakesTranslatedTitleAndWinsOverFirstNameDear) {
  help.fields = NameFields();
  // The order of the codes on the line does not change the order of the rules.
  help.rule_line = "LD/FD/FM/TI/FL/";
  // clang-format off
  const std::vector<NameCase> cases = {
      {"SMITH, JOHN", "A", "JR", "4", "",
       {"John A.", "A", "Smith JR.", "JR", "Mrs.", "Mrs. Smith", ""}},
      {"VAN DYKE, ANN", "", "", "", "", {"Ann", "", "Van Dyke", "", "", "Mr. Van", ""}},
      {"SMITH, JOHN", "", "", "2", "", {"John", "", "Smith", "", "", "Mr. Smith", ""}},
      {"ACME MOTORS", "", "", "5", "",
       {"Company Name", "", "Acme Motors", "", "Dr.", "Dr. Acme", ""}},
  };
  // clang-format on
  EXPECT_EQ(0, Run(NameReport(cases))) << message;
  ExpectRecords(cases, Output());
  EXPECT_EQ(LogHead("REP.LOG") + CrLf({"   4 Company Name ?  Acme Motors"}), File("REP.LOG"));
}

// ---------------------------------------------------------------------------
// Address, customer ID, stamps and model: FP, CU, SO, OD, NS, MO, with FL
// and FM around them.

// Name 1, middle initial 21, suffix 23, address 26, phone 46, origin date
// 60, salesperson 70, model name 76, model number 82. Last name, customer
// ID and source are filled by the rules.
std::vector<HelpBlock> AddressFields() {
  return {
      {"@Fname 1", 1, 1, 20, 'M'},   {"Middle", 1, 21, 2, 'T'},     {"@Lname 3", 0, 0, 0, 'T'},
      {"Suffix", 1, 23, 3, 'T'},     {"@StrAdr 5", 1, 26, 20, 'T'}, {"@HPhone 6", 1, 46, 14, 'H'},
      {"@Cusid 7", 0, 0, 0, 'T'},    {"@Src 8", 0, 0, 0, 'T'},      {"@ODate 9", 1, 60, 10, 'D'},
      {"@SlsPer 10", 1, 70, 6, 'T'}, {"Model", 1, 76, 6, 'T'},      {"@Mod# 12", 1, 82, 6, 'T'}};
}

struct AddressCase {
  const char* name;
  const char* suffix;
  const char* address;
  const char* phone;
  const char* origin;
  const char* salesperson;
  const char* model;
  const char* model_number;
};

std::string AddressLine(const AddressCase& c) {
  return ReportLine({{1, c.name},
                     {23, c.suffix},
                     {26, c.address},
                     {46, c.phone},
                     {60, c.origin},
                     {70, c.salesperson},
                     {76, c.model},
                     {82, c.model_number}});
}

const AddressCase kAddressCases[] = {
    // 1: the customer ID of the example; a blank origin date is today.
    {"SMITH, JOHN", "", "123 MAIN ST", "555-1234", "", "JONES", "EXCEL", "1X421"},
    // 2: a post office box loses its periods in the address itself.
    {"SMITH, JOHN", "", "P.O. BOX 123", "", "12-31-89", "", "EXC", "2X552"},
    // 3: the ID is made before the suffix joins the last name; an invalid
    // date is logged and, no longer blank, kept.
    {"LI, AMY", "JR", "123 MAIN ST", "", "13/45/89", "SMITH", "Excel", "1X421"},
    // 4: a local area code on the home phone takes the address's tail
    // before the ID is made.
    {"SMITH, JOHN", "", "12 ELM 504", "504-555-1234", "", "", "EXCEL", "12"},
    // 5: the area-code flag was for record 4 only.
    {"SMITH, JOHN", "", "123 MAIN ST 504", "555-1234", "", "", "EXCEL", "1X721"},
    // 6: a ten-digit phone sets the flag too; a short address goes entirely.
    {"SMITH, JOHN", "", "ABC", "2125551234", "", "", "FORD", "1X421"},
    // 7: no space in the address.
    {"SMITH, JOHN", "", "MAINSTREET", "", "", "", "", "1X421"},
    // 8: a period at the very end becomes the address's last character.
    {"SMITH, JOHN", "", "P.O. BOX 12.", "", "", "", "XCE", "1X4"},
    // 9: a company's ID comes from its whole name.
    {"ACME MOTORS", "", "9 ELM", "", "", "", "cel", "1X421"},
    // 10: the ID is in capitals whatever the case of name and address.
    {"smith, john", "", "12 Oak Ln", "", "", "", "", ""},
    // 11: the changed-name line quotes the ID the rules just made.
    {"BROWN, JOHN A B", "", "123 MAIN ST", "", "", "", "", ""},
};

TEST_F(RecordRulesRunTest, AddressIdStampAndModelRulesFollowTheirExamples) {
  help.fields = AddressFields();
  help.rule_line = "FL/FP/CU/FM/SO/OD/NS/MO/";
  std::vector<std::string> report;
  for (const AddressCase& c : kAddressCases) report.push_back(AddressLine(c));
  EXPECT_EQ(0, Run(report)) << message;

  // Fname, Middle, Lname, Suffix, StrAdr, HPhone, Cusid, Src, ODate, SlsPer,
  // Model, Mod#.
  const std::vector<std::string> expected[] = {
      {"John", "", "Smith", "", "123 MAIN ST", "555-1234", "SMIMAIN 12", "REP; R:1", "5 JAN 90",
       "N", "Ex;4Dr;GL;Std;", "1X421"},
      {"John", "", "Smith", "", "P O BOX 123", "", "SMIO BOX12", "REP; R:2", "12/31/89", "N",
       "Son;5Dr;GS;Auto;", "2X552"},
      {"Amy", "", "Li JR.", "JR", "123 MAIN ST", "", "LIMAIN 12", "REP; R:3", "01/01/80", "N",
       "Excel", "1X421"},
      {"John", "", "Smith", "", "12 ELM", "555-1234", "SMIELM12", "REP; R:4", "5 JAN 90", "N",
       "EXCEL", "12"},
      {"John", "", "Smith", "", "123 MAIN ST 504", "555-1234", "SMIMAIN 12", "REP; R:5", "5 JAN 90",
       "N", "Ex;GL;Std;", "1X721"},
      {"John", "", "Smith", "", "", "(212)555-1234", "SMI", "REP; R:6", "5 JAN 90", "N", "FORD",
       "1X421"},
      {"John", "", "Smith", "", "MAINSTREET", "", "SMIMAINSMA", "REP; R:7", "5 JAN 90", "N", "",
       "1X421"},
      {"John", "", "Smith", "", "P O BOX 12 ", "", "SMIO BOX12", "REP; R:8", "5 JAN 90", "N",
       "Ex;4Dr;", "1X4"},
      {"Company Name", "", "Acme Motors", "", "9 ELM", "", "ACMELM9 ", "REP; R:9", "5 JAN 90", "N",
       "cel", "1X421"},
      {"john", "", "Smith", "", "12 Oak Ln", "", "SMIOAK L12", "REP; R:10", "5 JAN 90", "N", "",
       ""},
      {"John", "", "Brown", "", "123 MAIN ST", "", "BROMAIN 12", "REP; R:11", "5 JAN 90", "N", "",
       ""},
  };
  std::vector<std::string> output = Output();
  ASSERT_EQ(std::size(expected), output.size());
  for (size_t i = 0; i < output.size(); ++i)
    EXPECT_EQ(Asc(expected[i]), output[i])
        << "record " << i + 1 << ": " << kAddressCases[i].address;
  EXPECT_EQ(LogHead("REP.LOG") +
                CrLf({"   3 Invalid Date ?  13/45/89  Changed to01/01/80",
                      "   9 Company Name ?  Acme Motors",
                      "  11 ID# BROMAI.. Was :  John A B" + std::string(25, ' ') + " Now :  John"}),
            File("REP.LOG"));
}

TEST_F(RecordRulesRunTest, DatInputSkipsEveryRule) {
  help.fields = AddressFields();
  help.rule_line = "FL/FP/CU/FM/SO/OD/NS/MO/";
  help.input_ext = ".DAT";
  EXPECT_EQ(0, Run({AddressLine(kAddressCases[1]), AddressLine(kAddressCases[2]),
                    AddressLine(kAddressCases[3]), AddressLine(kAddressCases[8])}))
      << message;
  // Only the conversions by type letter: mixed case, phone, date.
  const std::vector<std::string> expected[] = {
      {"Smith, John", "", "", "", "P.O. BOX 123", "", "", "", "12/31/89", "", "EXC", "2X552"},
      {"Li, Amy", "", "", "JR", "123 MAIN ST", "", "", "", "01/01/80", "SMITH", "Excel", "1X421"},
      {"Smith, John", "", "", "", "12 ELM 504", "555-1234", "", "", "", "", "EXCEL", "12"},
      {"Acme Motors", "", "", "", "9 ELM", "", "", "", "", "", "cel", "1X421"},
  };
  std::vector<std::string> output = Output();
  ASSERT_EQ(std::size(expected), output.size());
  for (size_t i = 0; i < output.size(); ++i)
    EXPECT_EQ(Asc(expected[i]), output[i]) << "record " << i + 1;
  // The date conversion is no record rule: its line is still written.
  EXPECT_EQ(LogHead("REP.LOG") + CrLf({"   2 Invalid Date ?  13/45/89  Changed to01/01/80"}),
            File("REP.LOG"));
}

TEST_F(RecordRulesRunTest, RulesRunForStdFrlAndTxtInputOnly) {
  struct Case {
    const char* ext;
    bool rules;
  };
  const Case cases[] = {
      {".TXT", true}, {".STD", true}, {".FRL", true}, {".DAT", false}, {".LST", false}};
  for (const Case& c : cases) {
    testing::TempDir own;
    ScriptedHost run_host(own.path());
    HelpContents h;
    h.fields = {{"@Fname 1", 1, 1, 20, 'T'}, {"@Lname 2", 0, 0, 0, 'T'}};
    h.rule_line = "FL/";
    h.input_ext = c.ext;
    h.output_ext = ".ASC";
    testing::WriteFile(own.File("ORRIS.INI"), testing::HelpFileText(h));
    testing::WriteFile(own.File(std::string("REP") + c.ext), CrLf({"SMITH, JOHN"}));
    run_host.keys = "YY";
    std::string end_message;
    EXPECT_EQ(0, RunCycle(run_host, {"REP"}, &end_message)) << c.ext << ": " << end_message;
    EXPECT_EQ(CrLf({c.rules ? "\"JOHN\",\"SMITH\"" : "\"SMITH, JOHN\",\"\""}),
              testing::ReadFile(own.File("REP.ASC")))
        << c.ext;
  }
}

// ---------------------------------------------------------------------------
// Go Again: rule flags and field roles are never cleared.

TEST_F(RecordRulesRunTest, SecondRunKeepsRulesAndRolesItsHelpFileNoLongerNames) {
  HelpContents first;
  first.input_ext = ".TXT";
  first.output_ext = ".ASC";
  first.fields = {{"@Fname 1", 1, 1, 20, 'M'},
                  {"@Lname 2", 0, 0, 0, 'T'},
                  {"@Titl 3", 1, 21, 1, 'T'},
                  {"@Dear 4", 0, 0, 0, 'T'}};
  first.rule_line = "FL/TI/LD/";
  HelpContents second = first;
  second.fields = {{"Name", 1, 1, 20, 'M'},
                   {"Last", 0, 0, 0, 'T'},
                   {"Title", 1, 21, 1, 'T'},
                   {"Dear", 0, 0, 0, 'T'}};
  second.rule_line = "";
  testing::WriteFile(dir.File("H1.INI"), testing::HelpFileText(first));
  testing::WriteFile(dir.File("H2.INI"), testing::HelpFileText(second));
  testing::WriteFile(dir.File("R1.TXT"), CrLf({ReportLine({{1, "SMITH, JOHN"}, {21, "4"}})}));
  testing::WriteFile(dir.File("R2.TXT"), CrLf({ReportLine({{1, "JONES, MARY"}, {21, "9"}})}));
  // Each run: the help file's letter, the report's letter, the two pages;
  // then Go Again.
  host.keys =
      "AAYYY"
      "BBYYN";
  EXPECT_EQ(0, RunCycle(host, {"*.TXT", "H*.INI"}, &message)) << message;

  EXPECT_EQ(CrLf({"\"John\",\"Smith\",\"Mrs.\",\"Mrs. Smith\""}), File("R1.ASC"));
  EXPECT_EQ(CrLf({"\"Mary\",\"Jones\",\"Ms.\",\"Ms. Jones\""}), File("R2.ASC"));

  const std::string roles = ScreenAtQuestion(host, "HelpFile read Successfully ? (Y/N)", 2);
  for (const char* shown : {"Fname....:  1", "Lname....:  2", "Dear.....:  4", " Title....:  3"})
    EXPECT_NE(std::string::npos, roles.find(shown)) << shown << " in\n" << roles;
  const std::string rules = ScreenAtQuestion(host, "Is This OK? (Y/N)", 2);
  for (const char* shown :
       {"Parse \"Last, FirstName\"", "Translate Title \"Mr, Mrs\"", "Generate Last name \"Dear\""})
    EXPECT_NE(std::string::npos, rules.find(shown)) << shown << " in\n" << rules;
}

}  // namespace
}  // namespace ferrule
