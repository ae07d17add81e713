/*
 * Runs ExtractFields on small field tables built by hand and compares the stored values with the
 * expected text. Each test adds its fields with AddField, puts text into run_.record.lines, makes
 * one call and reads the outcome through Value or Log. Fields and lines both count from 1, as in
 * the loop under test, so slot 0 of either holds nothing to extract.
 */
#include "fields/extract_fields.h"

#include <gtest/gtest.h>

#include "fields/fields_test_fixture.h"

namespace ferrule {
namespace {

class ExtractFieldsTest : public FieldsTest {
 protected:
  ExtractFieldsTest() {
    WritableSettings(run_).opts.field_count = 0;
    WritableSettings(run_).opts.input_file_count = 3;
  }

  // Adds the next field of the table.
  void AddField(int line, int column, int length, char type) {
    // The count is raised before it is used as the index, so the first field lands in slot 1 and
    // the count always names the last field added.
    FieldLayout& e = WritableSettings(run_)
                         .fields[static_cast<size_t>(++WritableSettings(run_).opts.field_count)];
    e.line = static_cast<uint8_t>(line);
    e.column = static_cast<uint8_t>(column);
    e.length = static_cast<uint8_t>(length);
    e.type = type;
  }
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
    // Back to an empty table, so AddField reuses slot 1. Value(1) still holds the previous case's
    // result, so the cases that expect "" also show that old text is replaced.
    WritableSettings(run_).opts.field_count = 0;
    // L has no case in Convert and takes the default branch, which leaves just the cut and the
    // trim to be tested.
    AddField(2, c.column, c.length, 'L');
    run_.record.lines[2] = c.line;
    ExtractFields(run_);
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
    WritableSettings(run_).opts.field_count = 0;
    AddField(1, 1, 40, c.type);
    run_.record.lines[1] = c.text;
    ExtractFields(run_);
    EXPECT_EQ(c.want, Value(1)) << c.type << " " << c.text;
  }
}

TEST_F(ExtractFieldsTest, FieldsNotReadFromAnInputLine) {
  WritableSettings(run_).opts.input_file_count = 2;
  run_.record.lines = {"", "LINE ONE", "LINE TWO", "NEVER READ"};
  AddField(0, 1, 8, 'L');    // not cut from the input
  AddField(3, 1, 8, 'L');    // above the input file count
  // The line number is compared with the lines read before it is used as an index, so 200 never
  // reaches record.lines.
  AddField(200, 1, 8, 'L');  // no such line
  AddField(2, 1, 8, 'L');
  Value(1) = "KEEP";
  Value(2) = "OLD";
  Value(3) = "OLD";
  ExtractFields(run_);
  EXPECT_EQ("KEEP", Value(1));
  EXPECT_EQ("", Value(2));
  EXPECT_EQ("", Value(3));
  EXPECT_EQ("LINE TWO", Value(4));
}

TEST_F(ExtractFieldsTest, FieldsBeyondTheCountAreLeftAlone) {
  run_.record.lines[1] = "ABC";
  AddField(1, 1, 3, 'L');
  AddField(1, 1, 3, 'L');
  // Both slots are filled in, but the loop now stops after field 1.
  WritableSettings(run_).opts.field_count = 1;
  Value(2) = "STAY";
  ExtractFields(run_);
  EXPECT_EQ("ABC", Value(1));
  EXPECT_EQ("STAY", Value(2));
}

TEST_F(ExtractFieldsTest, ZipSeesThePreviousFieldConverted) {
  WritableSettings(run_).rules[kRuleZP] = true;
  run_.record.lines[1] = "NEW ORLEANS LA 70112";
  AddField(1, 1, 30, 'M');
  // The line has 20 characters, so a cut at column 40 is empty. Field 1 is already converted and
  // stored by then, because fields are handled in ascending order.
  AddField(1, 40, 10, 'Z');  // empty: the zip comes from the city line
  ExtractFields(run_);
  EXPECT_EQ("New Orleans La", Value(1));
  EXPECT_EQ("70112", Value(2));
}

TEST_F(ExtractFieldsTest, InvalidDateIsLoggedWithTheRecordNumber) {
  run_.counters.records_in = 7;
  run_.record.lines[1] = "13/45/89";
  AddField(1, 1, 8, 'D');
  ExtractFields(run_);
  EXPECT_EQ("01/01/80", Value(1));
  EXPECT_EQ(testing::CrLf({"   7 Invalid Date ?  13/45/89  Changed to01/01/80"}), Log());
  EXPECT_TRUE(run_.log_used);
}

}  // namespace
}  // namespace ferrule
