#include "driver/draft_help.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(DraftHelpTest, TypeLettersFromTheValues) {
  struct Case {
    std::vector<std::string> values;
    const char* name;
    char type;
  } kCases[] = {
      {{"12/01/89", "120389", "12-02-89", "1/5/1990", "12/45/89"}, "DATE", 'D'},
      {{"104501", "104502", ""}, "DEAL#", 'N'},  // six digits, but no month and day
      {{"504-555-0142", "555-0187", "(318)555-0123"}, "PHONE", 'H'},
      {{"70115", "70005"}, "ZIP", 'Z'},
      {{"70115", "70005"}, "CODE", 'N'},  // five digits are a zip by title only
      {{"12,400.00", "-3", "10995.00"}, "AMOUNT", 'N'},
      {{"ROBICHAUX, ANDRE L", "CRESCENT CITY PLUMBING"}, "NAME", 'M'},
      {{"JR", "SR"}, "SFX", 'U'},  // one word each: codes, not names
      {{"4417 LAUREL ST", "P.O. BOX 1187"}, "ADDRESS", 'U'},
      {{}, "EMPTY", 'U'},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.type, GuessType(c.values, c.name)) << c.name;
}

// From the ruler when there is one, else from the columns blank on every
// line; names from the title line above.
TEST(DraftHelpTest, ColumnsFromTheRulerOrTheBlankColumns) {
  const std::vector<std::string> lines = {"1  AB  X", "22 C   Y"};
  std::vector<ColumnGuess> ruled = GuessColumns({"NO NAME  T", "-- ----- -"}, lines);
  ASSERT_EQ(3u, ruled.size());
  EXPECT_EQ(4, ruled[1].column);
  EXPECT_EQ(5, ruled[1].length);
  EXPECT_EQ("NAME", ruled[1].name);
  EXPECT_EQ("the ruler", ruled[1].from);

  std::vector<ColumnGuess> blank = GuessColumns({"NO NAME  T"}, lines);
  ASSERT_EQ(3u, blank.size());
  EXPECT_EQ(1, blank[0].column);
  EXPECT_EQ(2, blank[0].length);
  EXPECT_EQ("NO", blank[0].name);
  EXPECT_EQ(4, blank[1].column);
  EXPECT_EQ(2, blank[1].length);
  EXPECT_EQ("NAME", blank[1].name);
  EXPECT_EQ(8, blank[2].column);
  EXPECT_EQ("", blank[2].name);  // no title above it
}

// A zip field inserted after an address column moves the planned fields;
// the address's name must still be read right after it (a listing of two
// columns fills the planned list to its room).
TEST(DraftHelpTest, ZipFieldAfterTheLastPlannedAddress) {
  DraftSource source;
  source.name = "R.TXT";
  source.input_ext = ".TXT";
  source.from_report = false;
  ListingShape listing;
  listing.opening = {"NO  ADDRESS", "--  --------------------"};
  for (int i = 0; i < 6; ++i) {
    listing.lines.push_back(std::to_string(10 + i) + "  4417 LAUREL ST 7011" + std::to_string(i));
    listing.line_numbers.push_back(i + 1);
  }
  source.shape.listings.push_back(listing);
  const HelpDraft draft = DraftHelp(source);
  bool said = false;
  for (const std::string& note : draft.comments)
    said = said || note ==
                       "  ZPcode: a field after ADDRESS, whose values end in a zip code, "
                       "which ZP moves there.";
  EXPECT_TRUE(said);
  ASSERT_EQ(3u, draft.fields.size());
  EXPECT_EQ("just past ADDRESS: ZP moves its zip here",
            draft.fields[2].note.substr(draft.fields[2].note.find("just past")));
}

}  // namespace
}  // namespace ferrule
