/*
 * Runs the opening, header, finish and screen clean-up of the output files and compares the
 * resulting bytes, screen rows and end codes with literal expectations. DIF finishes go through
 * DifRun, which opens the files and writes the header before a test adds records. The expected
 * count fixed at that point, against the records then written, decides which path the finish
 * takes: header left alone, count overwritten in place, or file written anew. Failure tests run
 * the call inside EndCode, which yields the number the program would have ended with, and then
 * look at what was left on disk.
 */
#include "output/output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "core/console.h"
#include "output/dif_layout.h"
#include "output/record_writer.h"
#include "support/output_test_fixture.h"

namespace ferrule {
namespace {

using testing::CrLf;

const std::string kLogLine = "JAN90.DUP Has Possible Duplicate records in DIF Format";

// The header text for a field count and a record count.
std::string Header(const char* fields, const char* records) {
  // The counts arrive already padded ("7   ", "10000"), so the expected text does not lean on
  // DifCountText, which is itself under test. With two four-character counts the result is 72
  // bytes long, and a five-digit one makes it 73.
  return CrLf({"TABLE", "0,1", "\"\"", "VECTORS", std::string("0,") + fields, "\"\"", "TUPLES",
               std::string("0,") + records, "\"\"", "DATA", "0,0", "\"\""});
}

// One record of a single numeric field. For "1" the four lines take 6 + 5 + 5 + 3 = 19 bytes, a
// size the rewrite test multiplies by its record count.
std::string Tuple(const char* value) {
  return CrLf({"-1,0", "BOT", std::string("0,") + value, "V"});
}
const std::string kTrailer = CrLf({"-1,0", "EOD"});

// A DIF run of one numeric field: `out` records to the output file and
// `dups` to the duplicates file, with the expected count `expected`.
struct DifRun : OutputRun {
  // The extension, the option and the counters are set before Open and DifHeader, which work from
  // them: a later change would not alter the header already written. Field 1 is numeric with the
  // value 1, so the records of a run are identical tuples.
  DifRun(int32_t expected, bool dups_option = true) {
    WritableSettings(run).opts.output_ext = ".DIF";
    WritableSettings(run).opts.dups = dups_option;
    // The finish takes a duplicates file for open only with a counter of 0 or more and a writer in
    // place, so -1 stands for a run without one.
    run.counters.dups_count = dups_option ? 0 : -1;
    run.counters.expected_count = expected;
    run.files.log = CreateTextWriter(host, "JAN90.LOG");
    SetFields({{'N', "1"}});
    Open();
    DifHeader();
    run.record.send_to_dups = false;
  }
  // Writes the output records first, then the duplicates, choosing the file by send_to_dups, and
  // leaves the flag off so that a later write goes to the output file again.
  void Records(int out, int dups) {
    for (int i = 0; i < out; ++i) Write();
    run.record.send_to_dups = true;
    for (int i = 0; i < dups; ++i) Write();
    run.record.send_to_dups = false;
  }
  std::string Log() { return Get("JAN90.LOG"); }
};

TEST(OpenOutputFilesTest, CreatesTheFilesAndShowsTheirNames) {
  OutputRun t;
  t.Put("JAN90.ASC", "old contents");
  // The old text is 27 characters from column 1, while the name covers columns 5 to 13. Without
  // the clearing of the row, "left" would remain before the name and the tail of the text after
  // it.
  t.host.screen().GotoXY(1, 12);
  t.host.screen().Write("leftover text on row twelve");
  WritableSettings(t.run).opts.output_ext = ".ASC";
  WritableSettings(t.run).opts.dups = true;
  t.run.counters.dups_count = 0;
  t.Open();
  EXPECT_EQ("", t.Get("JAN90.ASC"));
  EXPECT_EQ("", t.Get("JAN90.DUP"));
  EXPECT_EQ("Using :", t.MainRow(11));
  EXPECT_EQ("    JAN90.ASC", t.MainRow(12));
  EXPECT_EQ("    JAN90.DUP", t.MainRow(13));
}

TEST(OpenOutputFilesTest, NoDuplicatesFileWithoutTheOption) {
  OutputRun t;
  WritableSettings(t.run).opts.output_ext = ".MRG";
  t.Open();
  EXPECT_TRUE(t.There("JAN90.MRG"));
  EXPECT_FALSE(t.There("JAN90.DUP"));
  EXPECT_EQ(nullptr, t.run.files.dup);
  EXPECT_EQ("", t.MainRow(13));
}

TEST(OpenOutputFilesTest, FileThatCannotBeCreatedEndsWithTheOpenError) {
  OutputRun t;
  // The directory does not exist, so creating the file fails with path not found, which is a
  // different code from a missing file.
  t.run.base_name = "NOSUCH\\JAN90";
  EXPECT_EQ(kDosPathNotFound, OutputRun::EndCode([&] { t.Open(); }));
}

TEST(WriteDifHeaderTest, HeaderBytesAndOffsets) {
  DifRun t(7);
  std::string header = Header("1   ", "7   ");
  EXPECT_EQ(header, t.Get("JAN90.DIF"));
  EXPECT_EQ(header, t.Get("JAN90.DUP"));
  // Stops the test here if the header is short, because substr throws when its start lies past the
  // end.
  ASSERT_EQ(kDifDataOffset, header.size());
  EXPECT_EQ("7   ", header.substr(kDifCountOffset, kDifCountWidth));
  // An offset is the one before plus the text and its CR LF: "0,7   " at 45 is 6 + 2 bytes, so the
  // next line is at 53. The last line, 4 bytes at 68, ends at 72, where the data begins.
  struct Line {
    const char* text;
    size_t offset;
  } kLines[] = {{"TABLE", 0},   {"0,1", 7},   {"\"\"", 12},   {"VECTORS", 16},
                {"0,1   ", 25}, {"\"\"", 33}, {"TUPLES", 37}, {"0,7   ", 45},
                {"\"\"", 53},   {"DATA", 57}, {"0,0", 63},    {"\"\"", 68}};
  for (const Line& l : kLines)
    EXPECT_EQ(std::string(l.text) + "\r\n", header.substr(l.offset, std::strlen(l.text) + 2))
        << l.text;
}

TEST(WriteDifHeaderTest, CountsArePaddedToFourAndNeverCut) {
  // The width is a minimum: 123456 in a width of 5 comes back as six characters. CorrectCount
  // depends on this, since a text longer than the old width is what sends it to RewriteWithCount.
  struct Case {
    int64_t count;
    size_t width;
    const char* text;
  } kCases[] = {{0, 4, "0   "},    {7, 4, "7   "},       {26, 4, "26  "},     {999, 4, "999 "},
                {1234, 4, "1234"}, {10000, 4, "10000"},  {12345, 4, "12345"}, {-1, 4, "-1  "},
                {7, 5, "7    "},   {123456, 5, "123456"}};
  for (const Case& c : kCases) EXPECT_EQ(c.text, DifCountText(c.count, c.width)) << c.count;

  OutputRun t;
  t.OpenFiles(".DIF");
  // Setting the field count after the files are open is early enough, as WriteDifHeader reads it
  // when called.
  WritableSettings(t.run).opts.field_count = 26;
  t.run.counters.expected_count = 10000;
  t.DifHeader();
  EXPECT_EQ(Header("26  ", "10000"), t.Get("JAN90.DIF"));
}

TEST(WriteHeaderRowTest, FieldNamesLeadAscFilesOnly) {
  // In the .ASC line the quotes inside a name are doubled, and the empty third name still gives ""
  // so that later names stay over their own columns. Both sinks are always passed, so both must
  // hold the same text.
  struct Case {
    const char* ext;
    bool choice;
    const char* line;  // the first line of both files; "" for none
  } kCases[] = {
      {".ASC", true, "\"Lname\",\"Amount \"\"net\"\"\",\"\",\"Cusid\""},
      {".ASC", false, ""},
      {".DIF", true, ""},
      {".MRG", true, ""},
      {".LTX", true, ""},
  };
  HelpSettings settings;
  settings.opts.field_count = 4;
  // The fields and names are numbered from 1, the letters here from 0. Field 2 is numeric, yet its
  // name is quoted like the others, because the header row is built from the names alone.
  const char types[] = "MNTU";
  for (size_t i = 1; i <= 4; ++i) settings.fields[i].type = types[i - 1];
  settings.names[1] = "@Lname 1";
  settings.names[2] = "Amount \"net\"";
  settings.names[3] = "";
  settings.names[4] = "@Cusid 4|1";
  for (const Case& c : kCases) {
    settings.opts.output_ext = c.ext;
    OutputChoices choices;
    choices.header_row = c.choice;
    std::string out_text, dup_text;
    TextRecordSink out(out_text), dup(dup_text);
    WriteHeaderRow(settings, choices, out, dup);
    std::string want = *c.line ? CrLf({c.line}) : "";
    EXPECT_EQ(want, out_text) << c.ext << " " << c.choice;
    EXPECT_EQ(want, dup_text) << c.ext << " " << c.choice;
  }
}

TEST(WriteDifHeaderTest, OnlyExactlyDifGetsAHeader) {
  // "DIF." and ".DI" occur inside ".DIF.ASC.MRG.LTX", so a run may open files for them, but
  // WriteDifHeader compares the whole extension with ".DIF".
  for (const char* ext : {".ASC", ".MRG", ".LTX", "DIF.", ".DI"}) {
    OutputRun t;
    t.OpenFiles(ext, true);
    WritableSettings(t.run).opts.output_ext = ext;
    t.DifHeader();
    EXPECT_EQ("", t.Get(std::string("JAN90") + ext)) << ext;
    EXPECT_EQ("", t.Get("JAN90.DUP")) << ext;
  }
}

// The final screen names only the files that are there: a file erased for
// holding no record leaves its row, and "Using :" goes with the last one.
TEST(UnlistErasedFilesTest, OnlyTheFilesKeptStayListed) {
  // Without the option the duplicates file counts as gone, so "Using :" then depends on
  // records_out alone. With it, both counts must be 0 before that row is cleared, as the pair 0
  // and 2 shows.
  struct Case {
    bool dups;
    int32_t records_out, dups_count;
    const char *using_row, *out_row, *dup_row;
  } kCases[] = {
      {false, 3, -1, "Using :", "    JAN90.ASC", ""},
      {false, 0, -1, "", "", ""},
      {true, 3, 0, "Using :", "    JAN90.ASC", ""},
      {true, 0, 2, "Using :", "", "    JAN90.DUP"},
      {true, 0, 0, "", "", ""},
      {true, 3, 2, "Using :", "    JAN90.ASC", "    JAN90.DUP"},
  };
  for (const Case& c : kCases) {
    Screen screen;
    SetMainWindow(screen);
    screen.GotoXY(1, 11);
    screen.Write("Using :");
    screen.GotoXY(5, 12);
    screen.Write("JAN90.ASC");
    if (c.dups) {
      screen.GotoXY(5, 13);
      screen.Write("JAN90.DUP");
    }
    // A place away from the three rows: clearing a row moves the cursor, so finding it at 7, 15
    // afterwards proves that it was put back.
    screen.GotoXY(7, 15);
    HelpSettings settings;
    settings.opts.dups = c.dups;
    Counters counters;
    counters.records_out = c.records_out;
    counters.dups_count = c.dups_count;
    UnlistErasedFiles(screen, settings, counters);
    const std::string at = std::to_string(c.records_out) + " " + std::to_string(c.dups_count);
    EXPECT_EQ(c.using_row, testing::MainWindowRow(screen, 11)) << at;
    EXPECT_EQ(c.out_row, testing::MainWindowRow(screen, 12)) << at;
    EXPECT_EQ(c.dup_row, testing::MainWindowRow(screen, 13)) << at;
    EXPECT_EQ(7, screen.WhereX()) << at;
    EXPECT_EQ(15, screen.WhereY()) << at;
  }
}

// Two expected and two written, so no count is touched. The duplicates file has a header but no
// record and is erased.
TEST(FinishOutputFilesTest, CountAsExpectedLeavesTheHeaderAlone) {
  DifRun t(2);
  t.Records(2, 0);
  t.Finish();
  EXPECT_EQ(Header("1   ", "2   ") + Tuple("1") + Tuple("1") + kTrailer, t.Get("JAN90.DIF"));
  EXPECT_FALSE(t.There("JAN90.DUP"));
  EXPECT_EQ("", t.Log());
  EXPECT_FALSE(t.run.log_used);
  EXPECT_EQ(nullptr, t.run.files.out);
  EXPECT_EQ(nullptr, t.run.files.dup);
}

// Three and one both differ from the expected five, so each header is corrected on its own count.
// The log line needs a corrected output file together with duplicates that were kept.
TEST(FinishOutputFilesTest, FewerThanExpectedCorrectsBothCountsAndLogs) {
  DifRun t(5);
  t.Records(3, 1);
  t.Finish();
  EXPECT_EQ(Header("1   ", "3   ") + Tuple("1") + Tuple("1") + Tuple("1") + kTrailer,
            t.Get("JAN90.DIF"));
  EXPECT_EQ(Header("1   ", "1   ") + Tuple("1") + kTrailer, t.Get("JAN90.DUP"));
  EXPECT_EQ(CrLf({kLogLine}), t.Log());
  EXPECT_TRUE(t.run.log_used);
}

// The output count is corrected from 5 to 3, but with no duplicates kept the log stays empty.
TEST(FinishOutputFilesTest, RecordsDroppedWithoutDuplicatesCorrectOnlyTheOutput) {
  DifRun t(5);
  t.Records(3, 0);
  t.Finish();
  EXPECT_EQ("3   ", t.Get("JAN90.DIF").substr(kDifCountOffset, 4));
  EXPECT_FALSE(t.There("JAN90.DUP"));
  EXPECT_EQ("", t.Log());
}

// The two duplicates equal the expected count, so their header is already right. Nothing is
// logged, because an output file without records is erased and not corrected.
TEST(FinishOutputFilesTest, EveryRecordToDuplicatesErasesOutputAndKeepsItsCount) {
  DifRun t(2);
  t.Records(0, 2);
  t.Finish();
  EXPECT_FALSE(t.There("JAN90.DIF"));
  EXPECT_EQ(Header("1   ", "2   ") + Tuple("1") + Tuple("1") + kTrailer, t.Get("JAN90.DUP"));
  EXPECT_EQ("", t.Log());
}

TEST(FinishOutputFilesTest, DuplicatesHeaderIsCorrectedAlsoWhenOutputIsErased) {
  // Three of five records were already held and dropped; two went to the
  // duplicates file, none to the output file.
  DifRun t(5);
  t.Records(0, 2);
  t.Finish();
  EXPECT_FALSE(t.There("JAN90.DIF"));
  EXPECT_EQ(Header("1   ", "2   ") + Tuple("1") + Tuple("1") + kTrailer, t.Get("JAN90.DUP"));
  EXPECT_EQ("", t.Log());
}

// The header's TUPLES count is the number of records the finished file
// holds, whatever its width: it is corrected in place when it fits the
// width written at the start, and the file is written anew when it does not.
TEST(FinishOutputFilesTest, TrueCountsAtEveryWidth) {
  // The header's width comes from the expected count. With 12000 it is five, so 9999 is padded to
  // "9999 " and written in place; with 9999 or 0 it is four, so 12000 does not fit and the file is
  // rewritten with its tuples starting one byte later.
  struct Case {
    int32_t expected, out;
    const char* count;  // what line 8 holds after "0,"
  } kCases[] = {
      {9999, 9999, "9999"},    {10000, 10000, "10000"}, {12000, 12000, "12000"},
      {12000, 9999, "9999 "},  {9999, 12000, "12000"},  {9999, 10000, "10000"},
      {20000, 12345, "12345"}, {12000, 57, "57   "},    {0, 12000, "12000"},
  };
  for (const Case& c : kCases) {
    DifRun t(c.expected, false);
    t.Records(c.out, 0);
    t.Finish();
    std::string text = t.Get("JAN90.DIF");
    std::string tuples;
    for (int i = 0; i < c.out; ++i) tuples += Tuple("1");
    EXPECT_EQ(Header("1   ", c.count) + tuples + kTrailer, text) << c.expected << " " << c.out;
    // A rewrite ends by renaming the "~" copy over the old file, and a count that fits never makes
    // one.
    EXPECT_FALSE(t.There("JAN90.DIF~")) << c.expected << " " << c.out;
  }
}

TEST(FinishOutputFilesTest, DuplicatesCountGrowsLikeTheOutputCount) {
  DifRun t(9000);
  t.Records(3, 10500);
  t.Finish();
  // The header holds no "-1,0", so the first one found starts the first tuple. It lies at 73, not
  // 72, because 10500 is a digit wider than the 9000 written at the start.
  EXPECT_EQ(Header("1   ", "10500").size(), t.Get("JAN90.DUP").find("-1,0"));
  EXPECT_EQ(Header("1   ", "3   "), t.Get("JAN90.DIF").substr(0, kDifDataOffset));
  EXPECT_EQ(CrLf({kLogLine}), t.Log());
}

TEST(FinishOutputFilesTest, FailedRewriteKeepsTheFileWhole) {
  // A directory in the way of the new copy: the file keeps its old header
  // and every record, and gets no trailer, which it has only with its true
  // counts.
  DifRun t(9999, false);
  // One record more than 9999 needs a fifth digit, which forces the rewrite that the directory
  // then blocks.
  t.Records(10000, 0);
  ASSERT_EQ(0, ::mkdir(t.dir.File("JAN90.DIF~").c_str(), 0700));
  EXPECT_NE(0, OutputRun::EndCode([&] { t.Finish(); }));
  std::string text = testing::ReadFile(t.dir.File("JAN90.DIF"));
  EXPECT_EQ(Header("1   ", "9999"), text.substr(0, kDifDataOffset));
  // 72 + 10000 * 19 = 190072 bytes: an exact match leaves no room for a trailer.
  EXPECT_EQ(kDifDataOffset + 10000 * Tuple("1").size(), text.size());
}

// Whether a file is empty is judged by the counters, not by its size: the .DIF files already hold
// their header when they are erased. "DIF." takes the finish of the other formats.
TEST(FinishOutputFilesTest, EmptyFilesAreErasedInEveryFormat) {
  for (const char* ext : {".DIF", ".ASC", ".MRG", ".LTX", "DIF."}) {
    OutputRun t;
    WritableSettings(t.run).opts.output_ext = ext;
    WritableSettings(t.run).opts.dups = true;
    t.run.counters.dups_count = 0;
    t.Open();
    t.DifHeader();
    t.Finish();
    EXPECT_FALSE(t.There(std::string("JAN90") + ext)) << ext;
    EXPECT_FALSE(t.There("JAN90.DUP")) << ext;
  }
}

TEST(FinishOutputFilesTest, OtherFormatsHoldRecordsOnly) {
  struct Case {
    const char* ext;
    std::string out, dup;
  } kCases[] = {
      {".ASC", CrLf({"1", "1"}), CrLf({"1"})},
      {".MRG", CrLf({"1\\", "1\\"}), CrLf({"1\\"})},
      {".LTX", CrLf({"1   ", "1   "}), CrLf({"1   "})},
  };
  for (const Case& c : kCases) {
    OutputRun t;
    WritableSettings(t.run).opts.output_ext = c.ext;
    WritableSettings(t.run).opts.dups = true;
    t.run.counters.dups_count = 0;
    // Nine expected against two written would make a DIF finish correct the count and log a line;
    // the other formats look at neither.
    t.run.counters.expected_count = 9;
    t.run.files.log = CreateTextWriter(t.host, "JAN90.LOG");
    t.SetFields({{'N', "1"}});
    t.Open();
    t.DifHeader();
    t.run.record.send_to_dups = false;
    t.Write();
    t.Write();
    t.run.record.send_to_dups = true;
    t.Write();
    t.Finish();
    EXPECT_EQ(c.out, t.Get(std::string("JAN90") + c.ext)) << c.ext;
    EXPECT_EQ(c.dup, t.Get("JAN90.DUP")) << c.ext;
    EXPECT_EQ("", t.Get("JAN90.LOG")) << c.ext;
  }
}

TEST(FinishOutputFilesTest, DuplicatesCounterWithoutAFileErasesNothing) {
  for (const char* ext : {".DIF", ".ASC"}) {
    OutputRun t;
    t.OpenFiles(ext);
    // Set after an opening without duplicates, so the counter claims a file while files.dup is
    // empty. Going by the counter alone, the finish would erase the unrelated JAN90.DUP put there
    // next.
    t.run.counters.dups_count = 0;
    t.Put("JAN90.DUP", "kept");
    t.SetFields({{'N', "1"}});
    // One record keeps the output file from being erased as empty.
    t.Write();
    EXPECT_EQ(-1, OutputRun::EndCode([&] { t.Finish(); })) << ext;
    EXPECT_EQ("kept", t.Get("JAN90.DUP")) << ext;
    EXPECT_TRUE(t.There(std::string("JAN90") + ext)) << ext;
  }
}

TEST(FinishOutputFilesTest, FailingWriteEndsWithItsCodeAndSkipsTheRest) {
  DifRun t(5);
  t.Records(1, 1);
  // The output file is the first one FinishDif closes, so the failure comes before any count is
  // corrected. That is why the duplicates header still shows the expected 5 below.
  t.run.files.out = std::make_unique<TextWriter>(std::make_unique<FullDisk>(), "JAN90.DIF");
  t.run.files.out->Write("-1,0");  // still in the buffer: the close writes it
  EXPECT_EQ(kDosDiskWrite, OutputRun::EndCode([&] { t.Finish(); }));
  // Nothing after the failure ran: the duplicates file has no trailer and
  // nothing was logged.
  t.run.files.dup->Flush();
  EXPECT_EQ(Header("1   ", "5   ") + Tuple("1"), t.Get("JAN90.DUP"));
  EXPECT_EQ("", t.Log());
}

TEST(FinishOutputFilesTest, FileGoneBeforeTheCorrectionEndsWithTheOpenError) {
  DifRun t(5, false);
  t.Records(2, 0);
  t.run.files.out->Close();
  // The slot must not be empty: with no duplicates file either, FinishOutputFiles would take the
  // run for a workbook and return. Two records against five expected then lead to CorrectCount,
  // whose open finds the file missing.
  t.run.files.out = std::make_unique<TextWriter>(nullptr, "JAN90.DIF");
  ASSERT_EQ(0, t.host.DeleteFile("JAN90.DIF").code());
  EXPECT_EQ(kDosFileNotFound, OutputRun::EndCode([&] { t.Finish(); }));
}

}  // namespace
}  // namespace ferrule
