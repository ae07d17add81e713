/*
 * Tests the two street address rules by putting values into a record, running one rule and reading
 * the fields back. The cases of a test share that record, so each pass writes the inputs it varies
 * before the call. GenerateCustomerId changes the address as well as the ID, so the main ID test
 * compares both.
 */
#include "fields/address_rules.h"

#include <gtest/gtest.h>

#include "support/fields_test_fixture.h"

namespace ferrule {
namespace {

class AddressRulesTest : public FieldsTest {
 protected:
  // Distinct entries keep the stored ID from overwriting the name or address it is built from.
  AddressRulesTest() {
    settings_.roles[kCusid] = 1;
    settings_.roles[kStrAdr] = 2;
    settings_.roles[kLname] = 3;
  }
};

// With two blanks before 318, dropping four characters leaves "123 MAIN ST ", so that case needs
// the trim as well.
TEST_F(AddressRulesTest, AreaCodeLeavesTheAddressOnlyWhenFound) {
  struct Case {
    bool area_code;
    const char* before;
    const char* after;
  } kCases[] = {
      {false, "123 MAIN ST 318", "123 MAIN ST 318"},
      {true, "123 MAIN ST 318", "123 MAIN ST"},
      {true, "123 MAIN ST  318", "123 MAIN ST"},
      {true, " 318", ""},
      {true, "318", ""},
      {true, "", ""},
  };
  for (const Case& c : kCases) {
    record_.area_code = c.area_code;
    Value(kStrAdr) = c.before;
    RemoveAddressAreaCode(rec_);
    EXPECT_EQ(c.after, Value(kStrAdr)) << c.area_code << " " << c.before;
  }
}

// "P.O. BOX 123." becomes "P O BOX 123 " and first gives SMI, "O BOX" and "P ". The BOXP across
// that seam cuts the ID to "SMIO BOX" and adds 23.
TEST_F(AddressRulesTest, CustomerIdFromLastNameAndAddress) {
  struct Case {
    const char* last;
    const char* address;
    const char* id;
    const char* address_after;
  } kCases[] = {
      {"SMITH", "123 MAIN ST", "SMIMAIN 12", "123 MAIN ST"},
      {"Smith", "123 Main St", "SMIMAIN 12", "123 Main St"},  // upper case in the ID only
      {"SMITH", "P.O. BOX 123", "SMIO BOX12", "P O BOX 123"},
      {"SMITH", "P.O. BOX 123.", "SMIO BOX23", "P O BOX 123 "},  // the last period becomes a space
      {"SMITH", "ROUTE9", "SMIROUTERO", "ROUTE9"},               // no space: the first 5
      {"SMITH", "1 A", "SMIA1 ", "1 A"},
      {"SMITH", "123 MAIN", "SMIMAIN12", "123 MAIN"},
      {"SMITH", "1.2.3", "SMI2 31 ", "1 2 3"},
      {"SMITH", "", "SMI", ""},
      {"", "", "", ""},
      {"LI", "  A", "LI A  ", "  A"},
  };
  for (const Case& c : kCases) {
    Value(kLname) = c.last;
    Value(kStrAdr) = c.address;
    GenerateCustomerId(rec_);
    EXPECT_EQ(c.id, Value(kCusid)) << c.last << " | " << c.address;
    EXPECT_EQ(c.address_after, Value(kStrAdr)) << c.last << " | " << c.address;
  }
}

// The last name BOX meets the P of the address, so BOXP arises in every case.
TEST_F(AddressRulesTest, BoxRuleOnShortAddressesTakesTheFront) {
  Value(kLname) = "BOX";
  struct Case {
    const char* address;
    const char* id;
  } kCases[] = {
      {"PQR", "BOXPQRPQPQ"},  // third- and second-last
      {"PQ", "BOXPQPQPQ"},    // fewer than 3: the first 2
      {"P", "BOXPPP"},
  };
  for (const Case& c : kCases) {
    Value(kStrAdr) = c.address;
    GenerateCustomerId(rec_);
    EXPECT_EQ(c.id, Value(kCusid)) << c.address;
  }
}

}  // namespace
}  // namespace ferrule
