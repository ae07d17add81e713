#include "dupdb/database_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dupdb/open_marker.h"
#include "dupdb/stored_records.h"
#include "support/dupdb_test_fixture.h"

namespace ferrule {
namespace {

// Three records stored by one run: a customer ID of 18 characters (stored
// as its first 14), a VIN in small letters, a deal number of 10 characters
// (stored as 8), and a text that is the VIN of one record and the deal
// number of another.
struct StoredThree : ::testing::Test {
  void SetUp() override {
    t.Open();
    t.Process({"LONGCUSTOMERID1234", "1hgcm82633a004352", "1234567890", "SMITH"});
    t.Process({"JONES01", "SAMEKEY", "D2", "JONES"});
    t.Process({"BROWN01", "V3", "SAMEKEY", "BROWN"});
    CloseUsedDatabase(t.db);
  }

  std::vector<std::string> Found(const std::string& key, ToolResult* code = nullptr) {
    std::vector<FoundRecord> found;
    errors.clear();
    const ToolResult c = FindInUsedDatabase(t.host, "HAVEUSED", key, &found, &errors);
    if (code) *code = c;
    std::vector<std::string> out;
    const char* names[] = {"", "ID", "VIN", "Deal"};
    for (const FoundRecord& f : found)
      out.push_back(names[f.key] + (" " + std::to_string(f.number) + " " + f.record.name));
    return out;
  }

  DbRun t;
  std::vector<std::string> errors;
};

TEST_F(StoredThree, EachKeyIsFoundAsARunLooksItUp) {
  struct Case {
    std::string key;
    std::vector<std::string> found;
  } cases[] = {
      {"LONGCUSTOMERID1234", {"ID 1 SMITH"}},  // cut to 14, as the index holds it
      {"longcustomerid", {"ID 1 SMITH"}},
      {"LONGCUSTOMERID99", {"ID 1 SMITH"}},  // what a run would take for it too
      {"1HGCM82633A004352", {"VIN 1 SMITH"}},
      {"1hgcm82633a004352", {"VIN 1 SMITH"}},
      {"12345678", {"Deal 1 SMITH"}},
      {"1234567899", {"Deal 1 SMITH"}},
      {"jones01", {"ID 2 JONES"}},
      {"SAMEKEY", {"VIN 2 JONES", "Deal 3 BROWN"}},
  };
  for (const Case& c : cases) {
    auto code = static_cast<ToolResult>(-1);  // none yet
    EXPECT_EQ(Found(c.key, &code), c.found) << c.key;
    EXPECT_EQ(code, ToolResult::kDone) << c.key;
  }
}

TEST_F(StoredThree, EveryRecordUnderAKeyIsFound) {
  t.NextRun(false);
  t.run.input_name = "AGAIN";
  // A known VIN alone is stored again (with SlsPer DV).
  t.Process({"OTHER01", "SAMEKEY", "D9", "OTHER"});
  CloseUsedDatabase(t.db);
  EXPECT_EQ(Found("samekey"),
            (std::vector<std::string>{"VIN 2 JONES", "VIN 4 OTHER", "Deal 3 BROWN"}));
}

TEST_F(StoredThree, NothingFoundOrNoUsableDatabaseSaysSo) {
  auto code = static_cast<ToolResult>(-1);  // none yet
  EXPECT_TRUE(Found("NOSUCHKEY", &code).empty());
  EXPECT_EQ(code, ToolResult::kNotDone);
  EXPECT_EQ(errors, std::vector<std::string>{
                        "ferrule: no stored record has the ID, VIN or deal number NOSUCHKEY"});

  ASSERT_TRUE(PlaceOpenMarker(t.host, "HAVEUSED").ok());
  EXPECT_TRUE(Found("JONES01", &code).empty());
  EXPECT_EQ(code, ToolResult::kNotDone);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("HAVEUSED.OPN is there"), std::string::npos) << errors[0];
  ASSERT_TRUE(RemoveOpenMarker(t.host, "HAVEUSED").ok());

  // An index file lost beside stored records (the next run rebuilds it):
  // its key is not searched, and the find says so.
  ASSERT_EQ(t.host.DeleteFile("HAVEUSED.IX1").code(), 0);
  EXPECT_TRUE(Found("JONES01", &code).empty());
  EXPECT_EQ(code, ToolResult::kNotDone);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("HAVEUSED.IX1 is not there"), std::string::npos) << errors[0];

  std::vector<FoundRecord> found;
  EXPECT_EQ(FindInUsedDatabase(t.host, "ELSEWHERE", "JONES01", &found, &errors),
            ToolResult::kNoDataFile);
}

TEST_F(StoredThree, DatabaseOfOneKeySearchesThatKeyAlone) {
  ASSERT_EQ(t.host.DeleteFile("HAVEUSED.IX2").code(), 0);
  ASSERT_EQ(t.host.DeleteFile("HAVEUSED.IX3").code(), 0);
  EXPECT_EQ(Found("JONES01"), std::vector<std::string>{"ID 2 JONES"});
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "ferrule: HAVEUSED.IX2 is not there: VINs are not searched",
                        "ferrule: HAVEUSED.IX3 is not there: deal numbers are not searched"}));
}

}  // namespace
}  // namespace ferrule
