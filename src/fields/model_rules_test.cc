/*
 * Checks the word tables by calling ModelWords directly, then the conditions around them through
 * TranslateModel on a record. The record tests place Mod# by its role, and the name field follows
 * from it as the field just before.
 */
#include "fields/model_rules.h"

#include <gtest/gtest.h>

#include "support/fields_test_fixture.h"

namespace ferrule {
namespace {

TEST(ModelWordsTest, CharactersOneThreeFourFive) {
  struct Case {
    const char* number;
    const char* words;
  } kCases[] = {
      {"1X421", "Ex;4Dr;GL;Std;"},
      {"1X721", "Ex;GL;Std;"},  // no door word for 7
      {"2X302", "Son;3Dr;Base;Auto;"},
      {"9X543", "5Dr;GLS;5Sp;"},
      {"1X553", "Ex;5Dr;GS;5Sp;"},
      {"1X4", "Ex;4Dr;"},  // past the end: nothing
      {"", ""},
      {"11111", "Ex;Std;"},  // character 2 is not read
  };
  for (const Case& c : kCases) EXPECT_EQ(c.words, ModelWords(c.number)) << c.number;
}

class ModelRulesTest : public FieldsTest {
 protected:
  // Mod# in field 5 puts the model name in field 4.
  ModelRulesTest() { settings_.roles[kModNo] = 5; }
};

TEST_F(ModelRulesTest, TranslatesOnlyModelsOfTheFamily) {
  struct Case {
    const char* name;
    const char* number;
    const char* name_after;
  } kCases[] = {
      {"EXCEL", "1X421", "Ex;4Dr;GL;Std;"},
      {"EXC", "1X421", "Ex;4Dr;GL;Std;"},  // a part of the family name
      {"CEL", "2X302", "Son;3Dr;Base;Auto;"},
      {"Excel", "1X421", "Excel"},  // case counts
      {"EXCEL", "1X", "EXCEL"},     // too short a number
      {"", "1X421", ""},
      {"SONATA", "1X421", "SONATA"},
      {"EXCEL", "999", ""},  // no word at all
  };
  for (const Case& c : kCases) {
    // Both fields are set again for each case, since a translated name has overwritten field 4.
    Value(4) = c.name;
    Value(5) = c.number;
    TranslateModel(rec_);
    EXPECT_EQ(c.name_after, Value(4)) << c.name << " " << c.number;
    EXPECT_EQ(c.number, Value(5)) << c.name << " " << c.number;
  }
}

TEST_F(ModelRulesTest, ModelNameFieldOutsideTheTableIsNotTouched) {
  record_.values[0] = "EXCEL";
  Value(1) = "1X421";
  // The name would now be field 0. Slot 0 holds a matching name, so the test fails if the rule
  // reads or writes outside the table.
  settings_.roles[kModNo] = 1;
  TranslateModel(rec_);
  EXPECT_EQ("EXCEL", record_.values[0]);
  EXPECT_EQ("1X421", Value(1));

  Value(60) = "EXCEL";
  // Here the name in field 60 qualifies, but Mod# is outside the table and reads as empty, which
  // is too short to translate.
  settings_.roles[kModNo] = 61;
  TranslateModel(rec_);
  EXPECT_EQ("EXCEL", Value(60));
}

}  // namespace
}  // namespace ferrule
