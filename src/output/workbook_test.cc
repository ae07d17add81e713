/*
 * Writes small runs through the workbook output and reads the finished JAN90.xlsx back, either as
 * dumped cells or as the raw XML of its parts. A test names the fields and sets their types, opens
 * the workbook, writes its records and finishes it, in that order: headings and column types are
 * taken at opening, and the zip is complete only after the finish. A dumped cell gives its place,
 * style, kind and value, so "C2 2 num 32510" is a date in C2. The counters matter too, since the
 * finish decides by them whether the file stays.
 */
#include "output/workbook.h"

#include <gtest/gtest.h>

#include "output/output_files.h"
#include "output/record_writer.h"
#include "support/output_test_fixture.h"
#include "support/workbook_reader.h"

namespace ferrule {
namespace {

using Cells = std::vector<std::string>;

class WorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WritableSettings(o.run).opts.output_ext = ".XLS";
    // The finish takes any count of duplicates not above 0 as none, so -1 does not keep an empty
    // workbook. Tests that write duplicates start the count at 0 themselves.
    o.run.counters.dups_count = -1;
  }
  // Fills the names from index 1, as OpenWorkbook reads them. Called after the opening it would
  // change nothing, for the heading row is built once there.
  void Names(std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* n : names) WritableSettings(o.run).names[++i] = n;
  }
  // Sets the duplicate flag on every call, so a record after a duplicate goes back to "Records"
  // unless it asks otherwise.
  void Record(std::initializer_list<TestField> fields, bool to_dups = false) {
    o.SetFields(fields);
    o.run.record.send_to_dups = to_dups;
    o.Write();
  }
  // Needs a finished workbook: the finish writes the parts that list the worksheets.
  std::vector<testing::SheetDump> Read() {
    std::string errors;
    auto sheets = testing::ReadWorkbook(o.dir.File("JAN90.xlsx"), &errors);
    EXPECT_EQ("", errors);
    return sheets;
  }
  OutputRun o;
};

// Each column keeps the type it had at opening, whatever letters later records carry. A value its
// type cannot hold stays text: "N/A" among the amounts, and 02/31/89, which is no day. Empty
// values write no cell, hence no D3, B4 or C4.
TEST_F(WorkbookTest, CellsKeepTheirTypesAndNamesLeadInBold) {
  Names({"@Cusid 1|1", "Amount", "Deal date", "City"});
  o.SetFields({{'U', ""}, {'N', ""}, {'D', ""}, {'M', ""}});
  o.Open();
  Record({{'U', "1E100"}, {'N', "12,400.00"}, {'D', "1/2/89"}, {'M', "Caf\x82 <&> \"x\""}});
  Record({{'Z', "02134"}, {'N', "N/A"}, {'D', "02/31/89"}, {'T', ""}});
  Record({{'T', "=HOLD CHECK="}, {'N', ""}, {'D', ""}, {'T', "  two  "}});
  o.Finish();
  EXPECT_EQ(3, o.run.counters.records_out);
  auto sheets = Read();
  ASSERT_EQ(1u, sheets.size());
  EXPECT_EQ("Records", sheets[0].title);
  EXPECT_EQ((Cells{"A1 1 str Cusid", "B1 1 str Amount", "C1 1 str Deal date", "D1 1 str City",
                   "A2 0 str 1E100", "B2 0 num 12400", "C2 2 num 32510",
                   "D2 0 str Caf\xC3\xA9 <&> \"x\"", "A3 0 str 02134", "B3 0 str N/A",
                   "C3 0 str 02/31/89", "A4 0 str =HOLD CHECK=", "D4 0 str   two  "}),
            sheets[0].cells);
  EXPECT_FALSE(o.There("JAN90.xlsx~"));
  EXPECT_FALSE(o.There("JAN90.xlsx~s"));
}

// A reader would turn _x0041_ into "A", so the underscore that begins such an escape is itself
// written as _x005F_. With G for a hex digit, or a capital X, it is no escape and stays as it is.
TEST_F(WorkbookTest, TextsStandInTheTableWithControlBytesAsGlyphsAndLiteralEscapesEscaped) {
  WritableSettings(o.run).opts.dups = true;
  o.run.counters.dups_count = 0;
  Names({"Name", "Note"});
  o.SetFields({{'T', ""}, {'T', ""}});
  o.Open();
  Record({{'T',
           "A\x01"
           "B\x0d"},
          {'T', "_x0041_ LITERAL"}});
  Record({{'T', "KENNER"}, {'T', "_x00G1_ _X0041_ __x0041__"}});
  Record({{'T', "KENNER"}, {'T', ""}}, true);
  o.Finish();
  std::string errors;
  auto zip = testing::ReadZip(testing::ReadFile(o.dir.File("JAN90.xlsx")), &errors);
  EXPECT_EQ("", errors);
  const std::string& table = zip["xl/sharedStrings.xml"];
  EXPECT_NE(std::string::npos, table.find("<si><t>A\u263AB\u266A</t></si>"));
  EXPECT_NE(std::string::npos, table.find("<si><t>_x005F_x0041_ LITERAL</t></si>"));
  EXPECT_NE(std::string::npos, table.find("<si><t>_x00G1_ _X0041_ __x005F_x0041__</t></si>"));
  // KENNER once: a text met again takes its number.
  EXPECT_EQ(table.find("KENNER"), table.rfind("KENNER"));
  // Seven uses: two names, two texts in each of the first two records, and KENNER again; its
  // repeat leaves six different texts. The empty note adds none, and the second worksheet reuses
  // the heading row without adding its names again.
  EXPECT_NE(std::string::npos, table.find("count=\"7\" uniqueCount=\"6\">"));
  // The worksheets are sheetN parts, the duplicates' included.
  EXPECT_EQ(1u, zip.count("xl/worksheets/sheet1.xml"));
  EXPECT_EQ(1u, zip.count("xl/worksheets/sheet2.xml"));
  EXPECT_EQ(std::string::npos, zip["xl/worksheets/sheet1.xml"].find("inlineStr"));
  EXPECT_NE(std::string::npos, zip["xl/_rels/workbook.xml.rels"].find("sharedStrings.xml"));
  EXPECT_NE(std::string::npos, zip["[Content_Types].xml"].find("/xl/sharedStrings.xml"));
  auto sheets = Read();
  ASSERT_EQ(2u, sheets.size());
  EXPECT_EQ((Cells{"A1 1 str Name", "B1 1 str Note", "A2 0 str KENNER"}), sheets[1].cells);
  EXPECT_FALSE(o.There("JAN90.xlsx~"));
  EXPECT_FALSE(o.There("JAN90.xlsx~s"));
}

// The same 7/4/28 becomes 10413 or 46938 by the year noted for it, 1928 or 2028, which lie 36525
// days apart. The second field holds the replacement date and is noted as unread, so the report's
// own text is written, in the plain style.
TEST_F(WorkbookTest, DatesHoldTheYearTheReportGaveAndUnreadDatesTheirText) {
  Names({"Born", "Due", "Made"});
  o.SetFields({{'D', "7/4/28"}, {'D', "01/01/80"}, {'D', "7/4/28"}});
  NoteDate(o.run.record, 1, 1928, "7/4/1928");
  NoteDate(o.run.record, 2, kUnreadDateYear, "4/31/2026");
  NoteDate(o.run.record, 3, 2028, "07042028");
  o.Open();
  // Written directly, since Record would set the fields again after the dates were noted.
  o.Write();
  o.Finish();
  auto sheets = Read();
  ASSERT_EQ(1u, sheets.size());
  EXPECT_EQ((Cells{"A1 1 str Born", "B1 1 str Due", "C1 1 str Made", "A2 2 num 10413",
                   "B2 0 str 4/31/2026", "C2 2 num 46938"}),
            sheets[0].cells);
}

TEST_F(WorkbookTest, AWorkbookDroppedUnfinishedTakesItsScratchFilesWithIt) {
  WritableSettings(o.run).opts.dups = true;
  o.run.counters.dups_count = 0;
  o.SetFields({{'T', ""}});
  o.Open();
  Record({{'T', "TWIN"}}, true);
  // The duplicates' scratch file is made at the first duplicate, the table's already at opening.
  EXPECT_TRUE(o.There("JAN90.xlsx~"));
  EXPECT_TRUE(o.There("JAN90.xlsx~s"));
  // Drops the workbook without a finish, so its destructor has to erase both scratch files.
  o.run.files.output.reset();
  EXPECT_FALSE(o.There("JAN90.xlsx~"));
  EXPECT_FALSE(o.There("JAN90.xlsx~s"));
}

// Rows of many chunks: deflated on threads or not, the same bytes, and a
// zip whose members inflate whole with their CRCs right.
TEST_F(WorkbookTest, TheBytesAreTheSameWhateverTheThreads) {
  Names({"Name", "Amount"});
  std::string made[2];
  // The calling thread counts as one: 1 gives the pool no threads, 4 gives it three.
  const int threads[2] = {1, 4};
  for (int k = 0; k < 2; ++k) {
    o.SetFields({{'T', ""}, {'N', ""}});
    OpenWorkbook(o.host, o.run.settings, o.run.base_name, o.run.files.output, threads[k]);
    for (int i = 0; i < 20000; ++i)
      Record({{'T', "CUSTOMER " + std::to_string(i)}, {'N', std::to_string(i) + ".50"}});
    o.Finish();
    made[k] = testing::ReadFile(o.dir.File("JAN90.xlsx"));
  }
  EXPECT_EQ(made[0], made[1]);
  auto sheets = Read();
  ASSERT_EQ(1u, sheets.size());
  ASSERT_EQ(2u + 2 * 20000, sheets[0].cells.size());
  // The two names take indexes 0 and 1, so record i starts at 2 + 2 * i: the last, 19999, is at
  // 40000 and stands in row 20001.
  EXPECT_EQ("A20001 0 str CUSTOMER 19999", sheets[0].cells[2 * 20000]);
  EXPECT_EQ("B20001 0 num 19999.5", sheets[0].cells[2 * 20000 + 1]);
}

TEST_F(WorkbookTest, DuplicatesGoToTheirOwnSheetOfTheSameWorkbook) {
  WritableSettings(o.run).opts.dups = true;
  o.run.counters.dups_count = 0;
  Names({"Name"});
  o.SetFields({{'T', ""}});
  o.Open();
  Record({{'T', "ONE"}});
  Record({{'T', "TWIN"}}, true);
  Record({{'T', "TWO"}});
  o.Finish();
  EXPECT_EQ(2, o.run.counters.records_out);
  EXPECT_EQ(1, o.run.counters.dups_count);
  auto sheets = Read();
  ASSERT_EQ(2u, sheets.size());
  // The duplicate between them leaves no gap: each worksheet numbers its own rows.
  EXPECT_EQ((Cells{"A1 1 str Name", "A2 0 str ONE", "A3 0 str TWO"}), sheets[0].cells);
  EXPECT_EQ("Duplicates", sheets[1].title);
  EXPECT_EQ((Cells{"A1 1 str Name", "A2 0 str TWIN"}), sheets[1].cells);
  EXPECT_FALSE(o.There("JAN90.xlsx~"));
  EXPECT_FALSE(o.There("JAN90.DUP"));
}

TEST_F(WorkbookTest, AFullSheetContinuesOnTheNextWithItsOwnNames) {
  Names({"N"});
  o.SetFields({{'N', ""}});
  OpenWorkbook(o.host, o.run.settings, o.run.base_name, o.run.files.output, 1,
               3);  // the names and two records a sheet
  for (const char* v : {"1", "2", "3", "4", "5"}) Record({{'N', v}});
  o.Finish();
  auto sheets = Read();
  // The row of names counts toward the three, so five records split as two, two and one.
  ASSERT_EQ(3u, sheets.size());
  EXPECT_EQ("Records 2", sheets[1].title);
  EXPECT_EQ("Records 3", sheets[2].title);
  EXPECT_EQ((Cells{"A1 1 str N", "A2 0 num 3", "A3 0 num 4"}), sheets[1].cells);
  EXPECT_EQ((Cells{"A1 1 str N", "A2 0 num 5"}), sheets[2].cells);
}

TEST_F(WorkbookTest, ASheetWhoseXmlPassesTheLimitContinuesOnTheNext) {
  Names({"N"});
  o.SetFields({{'N', ""}});
  // Room for the head, the names and a few rows.
  OpenWorkbook(o.host, o.run.settings, o.run.base_name, o.run.files.output, 1, kSheetRows,
               4096 + 120);
  for (const char* v : {"1", "2", "3", "4", "5", "6"}) Record({{'N', v}});
  o.Finish();
  auto sheets = Read();
  // The size is looked at before a row is added, so a worksheet may pass the limit by its last
  // row. The test asks for at least two worksheets, not for an exact split.
  ASSERT_LE(2u, sheets.size());
  EXPECT_EQ("Records 2", sheets[1].title);
  Cells records;
  for (const auto& sheet : sheets) {
    // A further worksheet is begun only by a row that needs it, so none holds its names alone.
    ASSERT_LE(2u, sheet.cells.size());
    EXPECT_EQ("A1 1 str N", sheet.cells[0]);
    for (size_t i = 1; i < sheet.cells.size(); ++i)
      records.push_back(sheet.cells[i].substr(sheet.cells[i].rfind(' ') + 1));
  }
  // Joined again, the values show that no record was lost, repeated or moved where a worksheet
  // ended.
  EXPECT_EQ((Cells{"1", "2", "3", "4", "5", "6"}), records);
}

TEST_F(WorkbookTest, AWorkbookWithoutRecordsIsErasedAndOneOfDuplicatesOnlyKept) {
  WritableSettings(o.run).opts.dups = true;
  o.run.counters.dups_count = 0;
  o.SetFields({{'T', ""}});
  o.Open();
  o.Finish();
  EXPECT_FALSE(o.There("JAN90.xlsx"));

  o.run.counters.dups_count = 0;
  o.Open();
  Record({{'T', "TWIN"}}, true);
  o.Finish();
  auto sheets = Read();
  // "Records" is begun at opening, so it is there with its names even when only duplicates came.
  ASSERT_EQ(2u, sheets.size());
  EXPECT_EQ(Cells{"A2 0 str TWIN"}, Cells(sheets[1].cells.begin() + 1, sheets[1].cells.end()));
}

TEST_F(WorkbookTest, ColumnsAreAsWideAsTheirWidestValue) {
  Names({"A", "Date"});
  o.SetFields({{'T', ""}, {'D', ""}});
  o.Open();
  Record({{'T', "TWENTY CHARACTERS..."}, {'D', "1/2/89"}});
  o.Finish();
  std::string errors;
  auto zip = testing::ReadZip(testing::ReadFile(o.dir.File("JAN90.xlsx")), &errors);
  const std::string& sheet = zip["xl/worksheets/sheet1.xml"];
  // Twenty characters and two of padding.
  EXPECT_NE(std::string::npos, sheet.find("<col min=\"1\" max=\"1\" width=\"22\""));
  // A date counts as the ten characters of mm/dd/yyyy, not the six of "1/2/89", and two of
  // padding.
  EXPECT_NE(std::string::npos, sheet.find("<col min=\"2\" max=\"2\" width=\"12\""));
  EXPECT_NE(std::string::npos, sheet.find("<dimension ref=\"A1:B2\"/>"));
  EXPECT_NE(std::string::npos, sheet.find("state=\"frozen\""));
}

}  // namespace
}  // namespace ferrule
