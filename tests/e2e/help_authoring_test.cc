// --check-help's records and --draft-help, on the real binary: each mark
// the records can carry, that nothing reaches the disk, and drafts of the
// bundled report, its paged form and the reports of tests/draft/ that a
// run accepts and translates right.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <tuple>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::RunFerrule;

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

void CopyInto(const testing::TempDir& dir, const std::string& from,
              std::initializer_list<const char*> names) {
  for (const char* name : names) std::filesystem::copy_file(from + "/" + name, dir.File(name));
}

// The records of a DIF file, each its values (a number as written, a text
// without its quotes), tab-separated.
std::vector<std::string> DifRows(const std::string& dif) {
  std::vector<std::string> lines;
  std::istringstream in(dif);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<std::string> rows;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != "-1,0" || lines[i + 1] != "BOT") continue;
    std::string row;
    for (i += 2; i + 1 < lines.size() && lines[i] != "-1,0"; i += 2) {
      if (!row.empty() || lines[i - 1] != "BOT") row += "\t";
      row += lines[i].rfind("0,", 0) == 0 ? lines[i].substr(2)
                                          : lines[i + 1].substr(1, lines[i + 1].size() - 2);
    }
    rows.push_back(row);
    --i;
  }
  return rows;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Two listings read in step, with one of each thing a look should catch.
TEST(HelpAuthoringTest, CheckHelpRecordsMarkWhatNeedsALookAndWriteNothing) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.keys = {{"Key 1", 1, 1, 2, 'T'}, {"Key 2", 2, 1, 2, 'T'}};
  help.fields = {{"Name", 1, 4, 5, 'U'},   {"Date", 1, 10, 8, 'D'},  {"Amount", 1, 19, 4, 'N'},
                 {"Short", 1, 24, 3, 'U'}, {"Empty", 1, 40, 5, 'U'}, {"Model", 2, 4, 5, 'U'}};
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.1"), CrLf({"K1 SMITH 13/45/89 N/A  ABCDEF",
                                              "K2 JONES 12/31/89 12   XYZ", "------ -----"}));
  testing::WriteFile(dir.File("REP.2"), CrLf({"K1 EXCEL", "XX SURPLUS", "K2 VANTA", "K3 OTHER"}));
  const std::set<std::string> before = FilesIn(dir.path());

  testing::BinaryResult r = RunFerrule(dir.path(), {"--check-help", "ORRIS", "REP"});
  EXPECT_EQ(1, r.exit_code) << r.out << r.err;
  for (const char* mark : {
           "! date \"13/45/89\" is replaced by 01/01/80 (and logged)",
           "! numeric field (type N) is not a number: written as text",
           "! text runs on past column 26 (too short, or starts too late)",
           "! keys differ: line 2 of REP.2 skipped, its key \"XX\"",
           "! line 3 of REP.1 looks like a page heading, not a record",
           "! a run would end at record 3: ferrule: REP.1 & .2: Files OUT OF SYNC",
           "! field 5 \"Empty\" is empty in every record shown",
       })
    EXPECT_NE(std::string::npos, r.out.find(mark)) << mark << "\n" << r.out;
  // The cut with the report around it, and the value as DIF holds it.
  EXPECT_NE(std::string::npos, r.out.find("   4 Short              1:24+3     A  [ABC]DEF\n"
                                          "         = \"ABC\"\n"))
      << r.out;
  EXPECT_NE(std::string::npos, r.out.find("         = 12\n"));
  EXPECT_NE(std::string::npos, r.out.find("3 record(s) shown, 9 mark(s).\n"));
  const size_t records = r.out.find("The first records a run would make");
  ASSERT_NE(std::string::npos, records);
  for (const std::string& line : Lines(r.out.substr(records))) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(before, FilesIn(dir.path()));
}

// The bundled example: the split, the log, the output and the database all
// stay in memory; --records picks how many records, after the names too.
TEST(HelpAuthoringTest, CheckHelpOnTheExampleSplitsInMemoryOnly) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples", {"DEALER.TXT", "ORRIS.INI"});
  const std::set<std::string> before = FilesIn(dir.path());
  testing::BinaryResult r =
      RunFerrule(dir.path(), {"--check-help", "ORRIS", "DEALER", "--records", "2"});
  EXPECT_EQ(0, r.exit_code) << r.out << r.err;
  EXPECT_NE(std::string::npos, r.out.find("\nRecord 2\n  from DEALER.1 line 2, DEALER.2 line 2, "
                                          "DEALER.3 line 2\n  keys: 1 \"104502\" 2 \"104502\" 3 "
                                          "\"104502\"\n"));
  EXPECT_EQ(std::string::npos, r.out.find("\nRecord 3\n"));
  EXPECT_NE(std::string::npos, r.out.find("         = \"Robichaux\"\n"));  // FL ran
  EXPECT_NE(std::string::npos, r.out.find("2 record(s) shown,"));
  EXPECT_EQ(before, FilesIn(dir.path()));

  r = RunFerrule(dir.path(), {"--records=0", "--check-help", "ORRIS", "DEALER"});
  EXPECT_EQ(std::string::npos, r.out.find("Record 1"));
  r = RunFerrule(dir.path(), {"--check-help", "ORRIS", "DEALER", "--records", "x"});
  EXPECT_EQ(9, r.exit_code);
}

// The paged example read with a page heading count too low: what is left
// of each later page's heading is read as records, and marked.
TEST(HelpAuthoringTest, CheckHelpMarksPageHeadingsReadAsRecords) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples/paged", {"DEALER.TXT"});
  std::string help = testing::ReadFile(testing::SourceDir() + "/examples/paged/ORRIS.INI");
  const size_t count = help.find("\r\nTRUE 5\r\n");
  ASSERT_NE(std::string::npos, count);
  help.replace(count, 10, "\r\nTRUE 3\r\n");
  testing::WriteFile(dir.File("ORRIS.INI"), help);
  testing::BinaryResult r =
      RunFerrule(dir.path(), {"--check-help", "ORRIS", "DEALER", "--records", "30"});
  EXPECT_EQ(1, r.exit_code);
  for (const char* mark : {"  ! line 26 of DEALER.1 looks like a page heading, not a record\n",
                           "  ! line 28 of DEALER.2 is blank: a page break or a heading's empty",
                           "! a run would end at record 27:"})
    EXPECT_NE(std::string::npos, r.out.find(mark)) << mark << "\n" << r.out;
}

// A grouped listing's group fields are shown cut from the group header
// line, where a run cuts them.
TEST(HelpAuthoringTest, CheckHelpShowsGroupFieldsFromTheirHeaderLine) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples/grouped", {"SALES.TXT", "ORRIS.INI"});
  testing::BinaryResult r = RunFerrule(dir.path(), {"--check-help", "ORRIS", "SALES"});
  EXPECT_NE(std::string::npos, r.out.find(" G1:14+3    N: [JRB]  T\n")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("5 record(s) shown, 0 mark(s).\n"));
}

struct Drafted {
  testing::BinaryResult draft;
  testing::BinaryResult run;
  std::string help;
  std::vector<std::string> rows;
};

// Drafts BASE.INI from REPORT in `dir`, then runs over BASE with it.
Drafted DraftAndRun(const testing::TempDir& dir, const std::string& report,
                    const std::string& base) {
  Drafted d;
  d.draft = RunFerrule(dir.path(), {"--draft-help", report, base + ".INI"});
  d.help = testing::ReadFile(dir.File(base + ".INI"));
  d.run = RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", base, base + ".INI"});
  d.rows = DifRows(testing::ReadFile(dir.File(base + ".DIF")));
  return d;
}

TEST(HelpAuthoringTest, DraftOfTheBundledReportMatchesItsHelpFileAndRuns) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples", {"DEALER.TXT"});
  testing::BinaryResult out = RunFerrule(dir.path(), {"--draft-help", "DEALER.TXT"});
  ASSERT_EQ(0, out.exit_code) << out.err;
  Drafted d = DraftAndRun(dir, "DEALER.TXT", "DEALER");
  EXPECT_EQ(0, d.draft.exit_code) << d.draft.err;
  EXPECT_EQ(out.out, d.help);  // standard output holds the same file
  const std::vector<std::string> lines = Lines(d.help);
  EXPECT_EQ("3", lines[2]);  // listings
  EXPECT_EQ("TRUE       Break: split the report into its listings", lines[4]);
  for (const char* block :
       {"Key 1: DEAL#, listing 1\r\n1\r\n1\r\n6\r\nN\r\n",
        "Key 3: DEAL#, listing 3\r\n3\r\n1\r\n6\r\nN\r\n", "@Deal# 1\r\n1\r\n1\r\n6\r\nN\r\n",
        "@Fname 2\r\n1\r\n8\r\n30\r\nM\r\n", "@Lname 3\r\n0\r\n0\r\n0\r\nM\r\n",
        "@Vin# 11\r\n2\r\n28\r\n17\r\nU\r\n", "DEAL DATE\r\n3\r\n8\r\n10\r\nD\r\n",
        "\r\nFL/ZP/\r\n"})
    EXPECT_NE(std::string::npos, d.help.find(block)) << block;
  EXPECT_EQ(0, d.run.exit_code) << d.run.err;
  ASSERT_EQ(60u, d.rows.size());
  EXPECT_EQ(
      "104501\tAndre L\tRobichaux\t\t1\t4417 LAUREL ST\t555-0142\t90\tEXCEL\t1X421\t"
      "ZXEVF21J0LA004317\tN\tJRB\tA\t12/01/89\t\t10995.00\tNEW ORLEANS LA\t70115",
      d.rows[0]);

  // Never over an existing file without --force.
  testing::WriteFile(dir.File("KEEP.INI"), "mine");
  CopyInto(dir, testing::SourceDir() + "/examples", {"DEALER.TXT"});
  testing::BinaryResult again = RunFerrule(dir.path(), {"--draft-help", "DEALER.TXT", "KEEP.INI"});
  EXPECT_EQ(1, again.exit_code);
  EXPECT_EQ("ferrule: KEEP.INI is there already; --force replaces it (exit 1)\n", again.err);
  EXPECT_EQ("mine", testing::ReadFile(dir.File("KEEP.INI")));
  again = RunFerrule(dir.path(), {"--draft-help", "DEALER.TXT", "KEEP.INI", "--force"});
  EXPECT_EQ(0, again.exit_code);
  EXPECT_EQ(out.out, testing::ReadFile(dir.File("KEEP.INI")));
  EXPECT_EQ(2, RunFerrule(dir.path(), {"--draft-help", "NONE.TXT"}).exit_code);

  // Not even with --force over the report it is drafted from: by its own
  // name, the name in another case, or a second name (a hard link).
  const std::string report = testing::ReadFile(dir.File("DEALER.TXT"));
  std::filesystem::create_hard_link(dir.File("DEALER.TXT"), dir.File("LINKED.INI"));
  for (const char* name : {"DEALER.TXT", "dealer.txt", "LINKED.INI"}) {
    again = RunFerrule(dir.path(), {"--draft-help", "DEALER.TXT", name, "--force"});
    EXPECT_EQ(1, again.exit_code) << name;
    EXPECT_EQ(std::string("ferrule: ") + name +
                  ": the same file as DEALER.TXT, which the draft is read from; not replaced "
                  "(exit 1)\n",
              again.err);
    EXPECT_EQ(report, testing::ReadFile(dir.File("DEALER.TXT"))) << name;
  }
}

// After a split the numbered line files are what is left: a draft from
// them reads them as they stand.
TEST(HelpAuthoringTest, DraftFromNumberedLineFilesRuns) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples", {"DEALER.TXT"});
  ASSERT_EQ(0, DraftAndRun(dir, "DEALER.TXT", "DEALER").run.exit_code);
  ASSERT_FALSE(testing::FileThere(dir.File("DEALER.TXT")));
  std::filesystem::remove(dir.File("DEALER.INI"));
  Drafted d = DraftAndRun(dir, "DEALER", "DEALER");
  EXPECT_EQ(0, d.draft.exit_code) << d.draft.err;
  EXPECT_EQ("FALSE      Break: the input is read as it stands", Lines(d.help)[4]);
  EXPECT_EQ(0, d.run.exit_code) << d.run.err;
  EXPECT_EQ(60u, d.rows.size());
}

TEST(HelpAuthoringTest, DraftOfThePagedReportCountsItsHeadings) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples/paged", {"DEALER.TXT"});
  Drafted d = DraftAndRun(dir, "DEALER.TXT", "DEALER");
  EXPECT_EQ("TRUE 5     Break: split the report; heading lines after each page break",
            Lines(d.help)[4]);
  EXPECT_EQ(0, d.run.exit_code) << d.run.err;
  EXPECT_EQ(60u, d.rows.size());
}

// The reports of tests/draft/: one paged with two listings, one a single
// listing without a ruler. Each row is what its .rows file says.
TEST(HelpAuthoringTest, DraftsOfOtherReportsRunWithEveryValueInItsColumn) {
  for (const std::string base : {"SERVICE", "PARTS"}) {
    SCOPED_TRACE(base);
    testing::TempDir dir;
    const std::string fixtures = testing::SourceDir() + "/tests/draft/";
    std::filesystem::copy_file(fixtures + base + ".TXT", dir.File(base + ".TXT"));
    Drafted d = DraftAndRun(dir, base + ".TXT", base);
    EXPECT_EQ(0, d.draft.exit_code) << d.draft.err;
    EXPECT_EQ(0, d.run.exit_code) << d.run.err;
    EXPECT_EQ(Lines(testing::ReadFile(fixtures + base + ".rows")), d.rows);
  }
}

// A grouped listing: nearly every line begins with a deal number, its group
// headers, subtotals, blank lines and footer do not. The draft proposes
// the record pattern, and a run with it reads exactly the records.
TEST(HelpAuthoringTest, DraftOfAGroupedListingProposesItsRecordPattern) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples/grouped", {"SALES.TXT"});
  Drafted d = DraftAndRun(dir, "SALES.TXT", "SALES");
  EXPECT_NE(std::string::npos,
            d.help.find("\r\n[Line patterns]\r\n; Listing 1: 12 of 27 lines hold digits in "
                        "columns 1-6, 15 do not (group headers, totals, blank lines...): only "
                        "the first are records.\r\nRecord 1: 1-6 digit, 7 blank\r\n"))
      << d.help;
  EXPECT_EQ(0, d.run.exit_code) << d.run.err;
  ASSERT_EQ(12u, d.rows.size());
  for (size_t r = 0; r < d.rows.size(); ++r)
    EXPECT_EQ(std::to_string(104601 + r), d.rows[r].substr(0, 6)) << d.rows[r];
}

// A listing alone, with no section after it, is split and read from its
// numbered line file: the heading above its page break, and the headings
// after the page breaks inside it, are not records.
TEST(HelpAuthoringTest, DraftOfALoneListingSplitsItAndReadsOnlyTheRecords) {
  struct Case {
    std::string base;
    int marker;  // the marker of the section after the listing: the first or the second
    std::string break_line;
    size_t rows;
  };
  for (const Case& c :
       {Case{"PARTS", 1, "TRUE       Break: split the report into its listings", 16},
        Case{"SERVICE", 2,
             "TRUE 5     Break: split the report; heading lines after each page break", 24}}) {
    SCOPED_TRACE(c.base);
    testing::TempDir dir;
    const std::string fixtures = testing::SourceDir() + "/tests/draft/";
    const std::string report = testing::ReadFile(fixtures + c.base + ".TXT");
    size_t marker = report.find("START REPORT");
    if (c.marker == 2) marker = report.find("START REPORT", marker + 1);
    testing::WriteFile(dir.File(c.base + ".TXT"), report.substr(0, report.rfind('\n', marker) + 1));
    Drafted d = DraftAndRun(dir, c.base + ".TXT", c.base);
    const std::vector<std::string> lines = Lines(d.help);
    EXPECT_EQ("1", lines[2]);
    EXPECT_EQ(c.break_line, lines[4]);
    EXPECT_EQ(0, d.run.exit_code) << d.run.err;
    const std::vector<std::string> full = Lines(testing::ReadFile(fixtures + c.base + ".rows"));
    ASSERT_EQ(c.rows, d.rows.size());
    for (size_t r = 0; r < c.rows; ++r)
      EXPECT_EQ(0u, full[r].find(d.rows[r])) << d.rows[r];  // listing 1's fields come first
  }
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

// The non-empty cells of `want` that `got` holds in the same row, each
// column of `want` paired with the column of `got` that agrees with it
// most (each column used once); and how many non-empty cells `want` has.
std::pair<size_t, size_t> CellsAlike(const std::vector<std::string>& want,
                                     const std::vector<std::string>& got) {
  std::vector<std::vector<std::string>> a, b;
  for (const std::string& r : want) a.push_back(Cells(r));
  for (const std::string& r : got) b.push_back(Cells(r));
  size_t columns_a = 0, columns_b = 0, given = 0;
  for (const auto& r : a) {
    columns_a = std::max(columns_a, r.size());
    for (const std::string& v : r) given += v.empty() ? 0 : 1;
  }
  for (const auto& r : b) columns_b = std::max(columns_b, r.size());
  auto cell = [](const std::vector<std::vector<std::string>>& t, size_t r, size_t c) {
    return c < t[r].size() ? t[r][c] : std::string();
  };
  std::vector<std::tuple<size_t, size_t, size_t>> pairs;
  for (size_t i = 0; i < columns_a; ++i)
    for (size_t j = 0; j < columns_b; ++j) {
      size_t same = 0;
      for (size_t r = 0; r < std::min(a.size(), b.size()); ++r)
        if (!cell(a, r, i).empty() && cell(a, r, i) == cell(b, r, j)) ++same;
      pairs.emplace_back(same, i, j);
    }
  std::sort(pairs.rbegin(), pairs.rend());
  std::set<size_t> used_a, used_b;
  size_t alike = 0;
  for (const auto& [same, i, j] : pairs)
    if (used_a.insert(i).second) {
      if (used_b.insert(j).second)
        alike += same;
      else
        used_a.erase(i);
    }
  return {alike, given};
}

// A parts special-order report nobody here wrote the draft for: three
// listings keyed by a 7-digit order number, grouped by counterperson, with
// "(CONTINUED)" headers after page breaks, subtotals, blank lines, a
// grand-total footer and five-line page headings whose count is printed
// nowhere. A run with the unedited draft writes exactly the report's
// records, in step by the order number, and nearly every cell that the
// hand-written PTSORD.INI gives.
TEST(HelpAuthoringTest, DraftOfAGroupedPagedReportWritesItsRecordsAsTheHandWrittenFile) {
  testing::TempDir dir;
  const std::string fixtures = testing::SourceDir() + "/tests/draft/";
  std::filesystem::copy_file(fixtures + "PTSORD.TXT", dir.File("PTSORD.TXT"));
  std::filesystem::copy_file(fixtures + "PTSORD.INI", dir.File("HAND.INI"));
  Drafted d = DraftAndRun(dir, "PTSORD.TXT", "PTSORD");
  EXPECT_EQ(0, d.draft.exit_code) << d.draft.err;
  EXPECT_EQ(0, d.run.exit_code) << d.run.err;
  const std::vector<std::string> help = Lines(d.help);
  ASSERT_GT(help.size(), 40u);
  EXPECT_EQ("3", help[2]);  // three listings, three keys of columns 1-7
  EXPECT_EQ(0u, help[4].find("TRUE 5 "));
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(std::to_string(k + 1), help[14 + 6 * k]) << help[13 + 6 * k];
    EXPECT_EQ("1", help[15 + 6 * k]);
    EXPECT_EQ("7", help[16 + 6 * k]);
  }
  for (const char* statement :
       {"Header 1: 1 \"COUNTERPERSON:\"", "Clear 3: 7 \"TOTAL\"", "Record 3: 1-7 digit, 8 blank"})
    EXPECT_NE(help.end(), std::find(help.begin(), help.end(), statement)) << statement;
  ASSERT_EQ(96u, d.rows.size());
  for (size_t r = 0; r < d.rows.size(); ++r)
    EXPECT_EQ(std::to_string(2604417 + 3 * r), Cells(d.rows[r])[0]) << d.rows[r];

  std::filesystem::remove(dir.File("PTSORD.DIF"));
  for (const char* line_file : {"PTSORD.1", "PTSORD.2", "PTSORD.3"})
    std::filesystem::remove(dir.File(line_file));
  std::filesystem::copy_file(fixtures + "PTSORD.TXT", dir.File("PTSORD.TXT"));
  ASSERT_EQ(0,
            RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "PTSORD", "HAND.INI"}).exit_code);
  const std::vector<std::string> hand = DifRows(testing::ReadFile(dir.File("PTSORD.DIF")));
  ASSERT_EQ(hand.size(), d.rows.size());
  const auto [alike, given] = CellsAlike(hand, d.rows);
  EXPECT_GE(alike * 10, given * 9) << alike << " of " << given;

  // The check marks the fields the draft was unsure of: the group's value.
  std::filesystem::copy_file(fixtures + "PTSORD.TXT", dir.File("PTSORD.TXT"));
  const testing::BinaryResult check =
      RunFerrule(dir.path(), {"--check-help", "PTSORD.INI", "PTSORD", "--records", "1"});
  EXPECT_NE(std::string::npos, check.out.find("\n  15?@SlsPer 15         G1:16+3    N: [JRB]\n"))
      << check.out;
  EXPECT_NE(std::string::npos, check.out.find("\n   2 @Fname 2 ")) << check.out;
}

// A UTF-8 report drafted with --input-charset utf-8 is read as the split
// reads it: a letter is one column, so the telephones after the names
// Zoë and Núñez are cut where the hand-written PARTS.INI cuts them, the
// names stay LAST, FIRST names, and the suggested check names the option.
TEST(HelpAuthoringTest, DraftReadsTheReportInTheInputCharset) {
  testing::TempDir dir;
  CopyInto(dir, testing::SourceDir() + "/examples/parts", {"PARTS.TXT"});
  const testing::BinaryResult plain = RunFerrule(dir.path(), {"--draft-help", "PARTS.TXT"});
  const testing::BinaryResult utf8 =
      RunFerrule(dir.path(), {"--draft-help", "PARTS.TXT", "--input-charset", "utf-8"});
  ASSERT_EQ(0, utf8.exit_code) << utf8.err;
  const std::string phone = "@HPhone 5\r\n1\r\n67\r\n12\r\nH\r\n";
  EXPECT_NE(std::string::npos, utf8.out.find(phone)) << utf8.out;
  EXPECT_EQ(std::string::npos, plain.out.find(phone)) << plain.out;
  EXPECT_NE(std::string::npos, utf8.out.find("\r\n@Fname 2\r\n1\r\n9\r\n"));
  EXPECT_NE(std::string::npos,
            utf8.out.find("ferrule --check-help --input-charset utf-8 HELPFILE BASE\r\n"));
}

}  // namespace
}  // namespace ferrule
