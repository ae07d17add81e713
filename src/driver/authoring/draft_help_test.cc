#include "driver/authoring/draft_help.h"

#include <gtest/gtest.h>

#include "driver/authoring/draft_lines.h"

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
      // Every form of date a run reads, mixed in one column.
      {{"04/02/91", "4/2/1991", "02-APR-91", "1991-04-02", "APR 2 1991"}, "ORDERED", 'D'},
      {{"71055-0466", "710554021", "71055"}, "ZIP", 'Z'},
      {{"71055-0466", "71073"}, "CODE", 'Z'},  // ZIP+4 tells a zip without a title
      {{"(390.64)", "268.10-", "1,204.50", "0.00"}, "BALANCE", 'N'},  // accounting negatives
      {{"ZO\x90 LEBLANC", "N\xA5\x90Z, RA\x90L"}, "NAME", 'M'},       // accented capitals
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

// A ruler of one run across the page marks no columns: the blank columns
// do. A title word over digits turning to letters starts a field, and a
// rare run one blank past the end of a column's text is part of it.
TEST(DraftHelpTest, ColumnsWhereTheRulerOrTheBlanksCannotTell) {
  const std::vector<std::string> lines = {"12 AB  X", "34 CD  Y"};
  const std::vector<ColumnGuess> across = GuessColumns({"NO NAME T", "========="}, lines);
  ASSERT_EQ(3u, across.size());
  EXPECT_EQ("blank columns", across[0].from);

  const std::vector<std::string> run_into = {"1234567ACME", "2345678BAYOU", "3456789CITY"};
  const std::vector<ColumnGuess> cut = GuessColumns({"ORDER# NAME", "----------------"}, run_into);
  ASSERT_EQ(2u, cut.size());
  EXPECT_EQ(1, cut[0].column);
  EXPECT_EQ(7, cut[0].length);
  EXPECT_EQ(8, cut[1].column);
  EXPECT_EQ("NAME", cut[1].name);
  EXPECT_TRUE(cut[1].cut_at_title);

  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("10 SMITH, JO         7");
  names.push_back("10 BAYOU FLEET, LLC  7");
  const std::vector<ColumnGuess> merged = GuessColumns({}, names);
  ASSERT_EQ(3u, merged.size());
  EXPECT_EQ(4, merged[1].column);
  EXPECT_EQ(16, merged[1].length);  // BAYOU FLEET, LLC: LLC is no field of its own
}

// A grouped listing: headers by the text they open with, their changing
// values as group fields named by the word before them, subtotals by the
// column of their total word.
TEST(DraftHelpTest, GroupHeadersEndsAndValues) {
  ListingShape shape;
  shape.opening = {"ORDER#  NAME        AMOUNT", "------- ----------- ------"};
  int order = 1000001;
  for (const char* who : {"JRB", "MLT", "DKW"}) {
    shape.lines.push_back(std::string("COUNTER: ") + who + "  TEAM " + (who[0] == 'M' ? "B" : "A"));
    for (int i = 0; i < 4; ++i)
      shape.lines.push_back(std::to_string(order++) + " SMITH, JO    12.00");
    shape.lines.push_back("                     ------");
    shape.lines.push_back("  " + std::string(who) + " TOTAL         48.00");
    shape.lines.push_back("");
  }
  for (size_t i = 0; i < shape.lines.size(); ++i)
    shape.line_numbers.push_back(static_cast<int>(i) + 1);
  const DraftListing listing = AnalyseListing(shape);
  ASSERT_TRUE(listing.patterned);
  std::vector<DraftGroupField> groups;
  std::vector<std::string> statements;
  for (const std::string& line : DraftGroupLines(listing, 1, &groups))
    if (line[0] != ';') statements.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"Header 1: 1 \"COUNTER:\"", "Clear 1: 22 \"---\"",
                                      "Clear 1: 7 \"TOTAL\""}),
            statements);
  ASSERT_EQ(2u, groups.size());
  EXPECT_EQ(10, groups[0].column);
  EXPECT_EQ(3, groups[0].length);
  EXPECT_EQ("SlsPer", groups[0].role);
  EXPECT_EQ(20, groups[1].column);
  EXPECT_EQ("Team", groups[1].role);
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
