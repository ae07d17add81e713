/*
 * Checks the key comparison and the two ways a heading of said length gets its reference: from the
 * lines before the opening break, or from the first page tested when those are too few.
 */
#include "core/page_heading.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(HeadingKeyTest, DigitsFormFeedsAndTrailingBlanksDoNotCount) {
  // Both sides become "RUN DATE #/#/# PAGE #".
  EXPECT_EQ(HeadingKey("RUN DATE 01/05/90   PAGE   1"),
            HeadingKey("RUN DATE 01/06/90   PAGE  12  "));
  EXPECT_EQ(HeadingKey("\fDEAL#  NAME"), HeadingKey("DEAL#  NAME"));
  EXPECT_NE(HeadingKey("DEAL#  NAME"), HeadingKey("DEAL#  CAR"));
  EXPECT_NE(HeadingKey("104501 ROBICHAUX"), HeadingKey("------ ---------"));
}

TEST(PageHeadingTest, ReferenceIsTheLastLinesBeforeTheOpeningBreak) {
  PageHeading heading(2);
  heading.StartListing();
  // With a count of 2 the first two of these four are pushed out.
  for (const char* line : {"START REPORT", "TITLE PAGE 1", "COLUMNS", "-------"})
    heading.NoteOpeningLine(line);
  heading.CloseOpening();
  ASSERT_TRUE(heading.known());
  EXPECT_TRUE(heading.IsLine(0, "COLUMNS"));
  EXPECT_TRUE(heading.IsLine(1, "-------"));
  EXPECT_FALSE(heading.IsLine(0, "TITLE PAGE 2"));
  // Index 2 is past the count, so the text is not compared.
  EXPECT_FALSE(heading.IsLine(2, "-------"));
  EXPECT_TRUE(heading.IsAnyLine("COLUMNS"));
  EXPECT_FALSE(heading.IsAnyLine("104501 DATA"));
}

TEST(PageHeadingTest, TooFewOpeningLinesLeaveTheReferenceToTheFirstPage) {
  PageHeading heading(2);
  heading.StartListing();
  heading.NoteOpeningLine("ONLY ONE");
  heading.CloseOpening();
  EXPECT_FALSE(heading.known());
  EXPECT_TRUE(heading.IsLine(0, "HEAD A PAGE 2"));
  EXPECT_TRUE(heading.IsLine(1, "HEAD B"));
  EXPECT_TRUE(heading.known());
  // Learned above as "HEAD A PAGE #", so the new number still matches.
  EXPECT_TRUE(heading.IsLine(0, "HEAD A PAGE 3"));
  EXPECT_FALSE(heading.IsLine(1, "104501 DATA"));
}

}  // namespace
}  // namespace ferrule
