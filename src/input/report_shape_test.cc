/*
 * Feeds whole reports, given as vectors of lines, to ReadReportShape and single lines to
 * LooksLikePageHeading and ShapeOfLine, then compares what comes back. The first test follows one
 * report through its listings, page headings and line numbers, and ends with a report too plain to
 * split. The second holds lines that look like headings against near misses.
 */
#include "input/report_shape.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// Two listings, the second paged: its later page repeats the two heading
// lines, the form feed beginning the first of them; the summary after the
// last marker has no page break, so no listing begins there.
TEST(ReportShapeTest, ListingsAndPageHeadingsAsTheSplitReadsThem) {
  const std::vector<std::string> report = {"*** START REPORT A ***",
                                           "TITLE    PAGE 1",
                                           "NO NAME",
                                           "-- ----",
                                           "\f",
                                           "01 ANNE",
                                           "02 BOB",
                                           "*** START REPORT B ***",
                                           "TITLE    PAGE 2",
                                           "NO CAR",
                                           "\f",
                                           "01 FORD",
                                           "\fTITLE    PAGE 3",
                                           "NO CAR",
                                           "02 FIAT",
                                           "*** START REPORT SUMMARY ***",
                                           "TOTAL 2"};
  const ReportShape shape = ReadReportShape(report);
  // The checks below index listings[0] and listings[1], so a wrong answer here has to stop the
  // test.
  ASSERT_TRUE(shape.splittable);
  ASSERT_EQ(2u, shape.listings.size());
  EXPECT_EQ(2, shape.page_heading_lines);
  EXPECT_EQ((std::vector<std::string>{"01 ANNE", "02 BOB"}), shape.listings[0].lines);
  EXPECT_EQ((std::vector<int>{6, 7}), shape.listings[0].line_numbers);
  EXPECT_EQ(5, shape.listings[0].opening_break);
  EXPECT_EQ(8, shape.listings[0].end_line);
  EXPECT_EQ((std::vector<std::string>{"TITLE    PAGE 1", "NO NAME", "-- ----"}),
            shape.listings[0].opening);
  EXPECT_EQ((std::vector<std::string>{"01 FORD", "02 FIAT"}), shape.listings[1].lines);
  EXPECT_EQ(1, shape.listings[1].page_breaks);
  EXPECT_EQ(16, shape.listings[1].end_line);

  // No page break within the first 15 lines: one listing of every line.
  const ReportShape flat = ReadReportShape({"A", "B"});
  EXPECT_FALSE(flat.splittable);
  ASSERT_EQ(1u, flat.listings.size());
  EXPECT_EQ(2u, flat.listings[0].lines.size());
}

TEST(ReportShapeTest, WhatLooksLikeAPageHeading) {
  const std::set<std::string> headings = {"CUSTOMER LISTING"};
  // The false cases are near misses: "PAGES 3" has more than the word PAGE before its number, and
  // "-- 12" mixes digits with its dashes.
  struct Case {
    const char* line;
    bool heading;
  } kCases[] = {
      {"\fCYPRESS", true},
      {"*** START REPORT B ***", true},
      {"------ ---- --", true},
      {"ACME MOTORS      PAGE  12", true},
      {"CUSTOMER LISTING", true},
      {"104501 ROBICHAUX, ANDRE", false},
      {"", false},
      {"PAGES 3", false},
      {"-- 12", false},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.heading, LooksLikePageHeading(c.line, headings)) << c.line;
  EXPECT_EQ(LineForm::kRuler, ShapeOfLine("--- ---").kind);
  EXPECT_EQ(2u, ShapeOfLine("--- ---").runs.size());
}

}  // namespace
}  // namespace ferrule
