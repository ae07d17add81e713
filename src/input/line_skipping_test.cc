/*
 * Reads small listings with headers, subtotals, blank lines and footers and checks that record n
 * of one file still meets record n of the other. It also checks the group line seen with each
 * record and the tallies shown in the log and on rows 8 and 9. The line patterns must be in the
 * settings before OpenInputs is called, because opening already counts records by them; ReadAll
 * then reads to the end.
 */
#include "input/line_skipping.h"

#include <gtest/gtest.h>

#include "input/open_input.h"
#include "input/record_reader.h"
#include "support/input_test_fixture.h"

namespace ferrule {
namespace {

using testing::CrLf;
using Records = std::vector<std::string>;
using H = ColumnTest::Holds;

LinePattern Pattern(std::vector<ColumnTest> tests) {
  LinePattern p;
  p.tests = std::move(tests);
  CompileColumnTests(p);
  return p;
}

// Records are lines whose columns 1-3 are digits; "SLS" opens a group and
// "**" ends it, on every listing.
void GroupedListings(HelpSettings& settings, int files) {
  // A line that meets none of these patterns is counted as blank when empty, such as "", and
  // otherwise as other, such as "END".
  LinePatterns& p = settings.line_patterns;
  p.on = true;
  for (int k = 1; k <= files; ++k) {
    p.listings[k].record.push_back(Pattern({{1, 3, H::kDigit, ""}}));
    p.listings[k].header.push_back(Pattern({{1, 1, H::kText, "SLS"}}));
    p.listings[k].clear.push_back(Pattern({{1, 1, H::kText, "**"}}));
  }
}

void OpenInputs(InputRun& t, std::initializer_list<std::string> files) {
  int k = 0;
  for (const std::string& bytes : files) {
    ++k;
    t.Put(files.size() == 1 ? "REPORT.TXT" : "REPORT." + std::to_string(k), bytes);
    // The key is columns 1 to 3, the same digits that make a line a record here.
    t.settings.keys[k].column = 1;
    t.settings.keys[k].length = 3;
  }
  t.settings.opts.input_file_count = static_cast<int>(files.size());
  t.Open();
}

// Each record's lines joined with "|", and listing 1's group line after
// a ">".
Records ReadAll(InputRun& t) {
  Records records;
  while (!t.AtEnd()) {
    ++t.counters.records_in;
    t.Read();
    std::string joined = t.record.lines[1];
    for (int k = 2; k <= t.settings.opts.input_file_count; ++k) joined += "|" + t.record.lines[k];
    // The group line is copied before the next AtEnd, which reads ahead for a record and may clear
    // or replace it on the way.
    records.push_back(joined + ">" + t.listing.group_line[1]);
  }
  return records;
}

TEST(LineSkippingTest, ListingsWhoseSkippedLinesDifferInNumberStayInStep) {
  InputRun t;
  GroupedListings(t.settings, 2);
  OpenInputs(
      t,
      {CrLf({"SLS JRB", "001 a", "002 b", "** 2", "", "SLS KWF", "003 c", "** 1", "END OF REPORT"}),
       CrLf({"", "SLS JRB", "", "001 x", "002 y", "SLS KWF", "003 z", "", "", "TOTAL 3", "END"})});
  EXPECT_EQ(3, t.counters.expected_count);  // records only
  EXPECT_EQ((Records{"001 a|001 x>SLS JRB", "002 b|002 y>SLS JRB", "003 c|003 z>SLS KWF"}),
            ReadAll(t));
  // The footer of file 1 was read ahead and taken out; the group it ended
  // is over.
  EXPECT_EQ("", t.listing.group_line[1]);
  const auto& one = t.listing.skipped[1];
  EXPECT_EQ(2, one[static_cast<size_t>(LineKind::kHeader)]);
  EXPECT_EQ(2, one[static_cast<size_t>(LineKind::kGroupEnd)]);
  EXPECT_EQ(1, one[static_cast<size_t>(LineKind::kBlank)]);
  EXPECT_EQ(1, one[static_cast<size_t>(LineKind::kOther)]);

  t.ReportSkipped();
  t.log->Close();
  const std::string log = t.Get("REPORT.LOG");
  EXPECT_NE(std::string::npos,
            log.find("REPORT.1: 6 lines not records: 2 group header, 2 group end, 1 blank, "
                     "1 other\r\n"))
      << log;
  // File 2's footer, after its last record, is counted too.
  EXPECT_NE(std::string::npos,
            log.find("REPORT.2: 8 lines not records: 2 group header, 4 blank, 2 other\r\n"))
      << log;
  EXPECT_TRUE(t.log_used);
  // The 6 skipped lines of file 1 and the 8 of file 2. The kinds on the next row add up the same
  // way: 1 blank and 4 blank give 5.
  EXPECT_EQ("Lines not records: 14", t.MainRow(8));
  EXPECT_EQ("4 header, 2 end, 5 blank, 3 other", t.MainRow(9));
}

TEST(LineSkippingTest, AFileOfNothingButSkippedLinesHoldsNoRecord) {
  InputRun t;
  GroupedListings(t.settings, 1);
  OpenInputs(t, {CrLf({"SLS JRB", "", "** 0", "END"})});
  EXPECT_EQ(Records{}, ReadAll(t));
  EXPECT_EQ(0, t.counters.expected_count);
}

TEST(LineSkippingTest, WithoutPatternsNothingIsSkippedOrReported) {
  InputRun t;
  OpenInputs(t, {CrLf({"SLS JRB", "", "001 a"})});
  // Without patterns the empty line is a record too, and no group line is set, so it comes out as
  // ">" alone.
  EXPECT_EQ((Records{"SLS JRB>", ">", "001 a>"}), ReadAll(t));
  t.ReportSkipped();
  EXPECT_FALSE(t.log_used);
  EXPECT_EQ("", t.MainRow(8));
}

TEST(LineSkippingTest, AListingThatEndsFirstReadsEmptyAndGoesOutOfStep) {
  InputRun t;
  GroupedListings(t.settings, 2);
  // After "001 x" file 2 has only a blank line and a group end. The second read finds no record
  // there to put beside "002 b", and the run ends.
  OpenInputs(t, {CrLf({"001 a", "002 b"}), CrLf({"001 x", "", "** 1"})});
  EXPECT_EQ(2, t.EndCode([&] { ReadAll(t); }));
  EXPECT_TRUE(t.BoxShows("Files OUT OF SYNC"));
}

}  // namespace
}  // namespace ferrule
