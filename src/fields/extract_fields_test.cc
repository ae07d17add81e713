#include "fields/extract_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log_sink.h"
#include "platform/cp437.h"

namespace ferrule {
namespace {

// Extraction is a function of the settings and the record: no host, no run.
class ExtractFieldsTest : public ::testing::Test {
 protected:
  ExtractFieldsTest() {
    settings_.opts.field_count = 0;
    settings_.opts.input_file_count = 3;
  }

  void Extract() {
    ExtractFields(settings_, four_digit_years_, area_code_, group_lines_, record_, record_number_,
                  log_);
  }
  std::string& Value(int n) { return record_.values[static_cast<size_t>(n)]; }

  // Adds the next field of the table.
  void AddField(int line, int column, int length, char type) {
    FieldLayout& e = settings_.fields[static_cast<size_t>(++settings_.opts.field_count)];
    e.line = static_cast<uint8_t>(line);
    e.column = static_cast<uint8_t>(column);
    e.length = static_cast<uint8_t>(length);
    e.type = type;
  }

  HelpSettings settings_;
  CurrentRecord record_;
  bool four_digit_years_ = false;
  std::string area_code_ = "504";
  std::array<std::string, 4> group_lines_;
  int32_t record_number_ = 1;
  LogLines log_;
};

TEST_F(ExtractFieldsTest, CutsTrimsAndKeepsTheWholeValue) {
  struct Case {
    const char* what;
    std::string line;
    int column, length;
    std::string want;
  } kCases[] = {
      {"line ends first", std::string(29, '.') + "AB ", 30, 10, "AB"},
      {"column 0 counts as 1", "ABCDEF", 0, 3, "ABC"},
      {"longer than 40", "     " + std::string(55, 'x'), 1, 60, std::string(55, 'x')},
      {"a whole line", std::string(255, 'x'), 1, 255, std::string(255, 'x')},
      {"inner blanks stay", "  A  B  ", 1, 8, "A  B"},
      {"only blanks are trimmed", "\tA\t", 1, 3, "\tA\t"},
      {"column beyond the end", "ABC", 10, 5, ""},
      {"length 0", "ABC", 1, 0, ""},
  };
  for (const Case& c : kCases) {
    settings_.opts.field_count = 0;
    AddField(2, c.column, c.length, 'L');
    record_.lines[2] = c.line;
    Extract();
    EXPECT_EQ(c.want, Value(1)) << c.what;
  }
}

TEST_F(ExtractFieldsTest, TypeLetterSelectsTheConversion) {
  struct Case {
    char type;
    const char* text;
    const char* want;
  } kCases[] = {
      {'D', "12-31-89", "12/31/89"},
      {'H', "504-555-1234", "555-1234"},
      {'M', "ST. JOHN'S RD", "St. John's Rd"},
      {'S', "123456789", "123-45-6789"},
      {'U', "st. john's rd", "ST. JOHN'S RD"},
      {'L', "st. JOHN", "st. JOHN"},
      {'T', "123456789", "123456789"},
      {'N', "  0042  ", "0042"},
      {'?', "john", "john"},
  };
  for (const Case& c : kCases) {
    settings_.opts.field_count = 0;
    AddField(1, 1, 40, c.type);
    record_.lines[1] = c.text;
    Extract();
    EXPECT_EQ(c.want, Value(1)) << c.type << " " << c.text;
  }
}

TEST_F(ExtractFieldsTest, FieldsNotReadFromAnInputLine) {
  settings_.opts.input_file_count = 2;
  record_.lines = {"", "LINE ONE", "LINE TWO", "NEVER READ"};
  AddField(0, 1, 8, 'L');    // not cut from the input
  AddField(3, 1, 8, 'L');    // above the input file count
  AddField(200, 1, 8, 'L');  // no such line
  AddField(2, 1, 8, 'L');
  Value(1) = "KEEP";
  Value(2) = "OLD";
  Value(3) = "OLD";
  Extract();
  EXPECT_EQ("KEEP", Value(1));
  EXPECT_EQ("", Value(2));
  EXPECT_EQ("", Value(3));
  EXPECT_EQ("LINE TWO", Value(4));
}

TEST_F(ExtractFieldsTest, FieldsBeyondTheCountAreLeftAlone) {
  record_.lines[1] = "ABC";
  AddField(1, 1, 3, 'L');
  AddField(1, 1, 3, 'L');
  settings_.opts.field_count = 1;
  Value(2) = "STAY";
  Extract();
  EXPECT_EQ("ABC", Value(1));
  EXPECT_EQ("STAY", Value(2));
}

TEST_F(ExtractFieldsTest, ZipSeesThePreviousFieldConverted) {
  settings_.rules[kRuleZP] = true;
  record_.lines[1] = "NEW ORLEANS LA 70112";
  AddField(1, 1, 30, 'M');
  AddField(1, 40, 10, 'Z');  // empty: the zip comes from the city line
  Extract();
  EXPECT_EQ("New Orleans La", Value(1));
  EXPECT_EQ("70112", Value(2));
}

TEST_F(ExtractFieldsTest, InvalidDateIsLoggedWithTheRecordNumber) {
  record_number_ = 7;
  record_.lines[1] = "13/45/89";
  AddField(1, 1, 8, 'D');
  Extract();
  EXPECT_EQ("01/01/80", Value(1));
  EXPECT_EQ(log_.lines,
            std::vector<std::string>{"   7 Invalid Date ?  13/45/89  Changed to01/01/80"});
}

TEST_F(ExtractFieldsTest, AreaCodeFlagIsTheHomePhoneFieldsOnly) {
  struct Case {
    int home_phone;  // the HPhone role's field
    const char* number;
    bool flag;
  } kCases[] = {
      {1, "504-555-1234", true},  {1, "318-555-1234", true},  {1, "555-1234", false},
      {2, "504-555-1234", false}, {0, "504-555-1234", false},
  };
  for (const Case& c : kCases) {
    settings_.opts.field_count = 0;
    settings_.roles[kHPhone] = c.home_phone;
    record_.area_code = false;
    record_.lines[1] = c.number;
    AddField(1, 1, 14, 'H');
    Extract();
    EXPECT_EQ(c.flag, record_.area_code) << c.home_phone << " " << c.number;
  }
  record_.area_code = true;  // only ever switched on
  record_.lines[1] = "5551234";
  Extract();
  EXPECT_TRUE(record_.area_code);
}

// The local area code is the command line's: another one is dropped in its
// place, and with none every number keeps its area code.
TEST_F(ExtractFieldsTest, TelephonesLoseTheLocalAreaCodeGiven) {
  struct Case {
    const char* area_code;
    const char* number;
    const char* value;
    bool flag;
  } kCases[] = {
      {"504", "504-555-1234", "555-1234", true},
      {"504", "318-555-1234", "(318)555-1234", true},
      {"318", "318-555-1234", "555-1234", true},
      {"318", "(318) 555-1234", "555-1234", true},
      {"318", "504-555-1234", "(504)555-1234", true},
      {"318", "555-1234", "555-1234", false},
      {"", "504-555-1234", "(504)555-1234", true},
      {"", "5045551", "504-5551", false},  // seven digits: a local number
  };
  settings_.roles[kHPhone] = 1;
  AddField(1, 1, 14, 'H');
  for (const Case& c : kCases) {
    area_code_ = c.area_code;
    record_.area_code = false;
    record_.lines[1] = c.number;
    Extract();
    EXPECT_EQ(c.value, Value(1)) << c.area_code << " " << c.number;
    EXPECT_EQ(c.flag, record_.area_code) << c.area_code << " " << c.number;
  }
}

// Letters code page 437 lacks, read from a UTF-8 line as their stand-in
// bytes, go through the case rules as their nearest letters would: a
// lowered Ú is ú, which code page 437 holds; a letter whose other case it
// lacks too gets a stand-in of its own; the first letter of a word keeps
// its case, as any letter does.
TEST_F(ExtractFieldsTest, CaseRulesChangeTheCaseOfLettersCodePage437Lacks) {
  struct Case {
    const char* utf8;
    char type;
    const char* want;  // as UTF-8 after the letters are written back
  } kCases[] = {
      {"RA\u00DAL", 'M', "Ra\u00FAl"},
      {"ZO\u00CB", 'M', "Zo\u00EB"},
      {"CH\u00C2TEAU", 'M', "Ch\u00E2teau"},
      {"N\u00DA\u00D1EZ", 'M', "N\u00FA\u00F1ez"},
      {"\u00C1BREGO \u0141UKASZ", 'M', "\u00C1brego \u0141ukasz"},
      {"\u00D0A\u00D0", 'M', "\u00D0a\u00F0"},
      {"d\u00F5es ra\u00DAl", 'U', "D\u00D5ES RA\u00DAL"},
      {"RA\u00DAL", 'T', "RA\u00DAL"},
      {"RA\u00DAL LI\u674E", 'M', "Ra\u00FAl Li?"},
  };
  for (const Case& c : kCases) {
    settings_.opts.field_count = 0;
    AddField(1, 1, 40, c.type);
    record_.letters.clear();
    size_t lacking = 0;
    record_.lines[1] = Utf8ToCp437(c.utf8, &lacking, &record_.letters);
    Extract();
    std::string shown;
    AppendCp437AsUtf8(Value(1), record_.letters, shown);
    EXPECT_EQ(c.want, shown) << c.utf8 << " " << c.type;
  }
}

// A zip taken from the end of a mixed-case field leaves its letters where
// they were.
TEST_F(ExtractFieldsTest, LettersStayInPlaceWhenTheZipMovesOut) {
  AddField(1, 1, 20, 'M');
  AddField(0, 1, 0, 'Z');
  settings_.fields[2].line = 1;
  settings_.fields[2].column = 40;
  settings_.rules[kRuleZP] = true;
  size_t lacking = 0;
  record_.lines[1] = Utf8ToCp437("S\u00C3O PAULO 12345", &lacking, &record_.letters);
  Extract();
  std::string shown;
  AppendCp437AsUtf8(Value(1), record_.letters, shown);
  EXPECT_EQ("S\u00E3o Paulo", shown);
  EXPECT_EQ("12345", Value(2));
}

// A report code page 437 can hold has no letters beside its record: the
// case rules are what they were, byte for byte (à has no capital there).
TEST_F(ExtractFieldsTest, CodePage437TextKeepsItsCaseRules) {
  AddField(1, 1, 10, 'U');
  AddField(1, 1, 10, 'M');
  record_.lines[1] = "\x85la TH\x90O";
  Extract();
  EXPECT_TRUE(record_.letters.empty());
  EXPECT_EQ("\x85LA TH\x90O", Value(1));
  EXPECT_EQ("\x85la Th\x82o", Value(2));
}

}  // namespace
}  // namespace ferrule
