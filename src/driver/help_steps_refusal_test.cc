// The help file's faults and refusals: every one ends the program, with
// its texts and exit code.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "driver/help_steps.h"
#include "support/help_steps_fixture.h"

namespace ferrule {
namespace {

using testing::HelpContents;

// Both counts are refused by one message and one code, unlike the single-line faults below, which
// end with their own line number.
TEST(ReadHelpFileTest, TooManyFieldsOrFilesEndWithCode11BeforeAnyBlock) {
  struct Case {
    int line;
    std::string_view text;
  };
  static constexpr Case kCases[] = {{kFieldCountLine, "61"}, {3, "4"}};
  for (const Case& c : kCases) {
    ReaderRun t;
    EXPECT_EQ(11, t.Read(ReaderRun::With(TwoFields(), c.line, std::string(c.text)))) << c.text;
    // The counts stand early in the file, but the refusal comes only once the output line has been
    // read, ahead of the key and field blocks.
    EXPECT_EQ(kOutputLine, t.run.help_line) << c.text;
    // Written from the window's top left, where the title band left the cursor.
    EXPECT_EQ("Fatal Error, Too many fields or ORRIS.INI", t.MainRowNow(1) + t.MainRowNow(2));
    // The first message is 41 characters long and wraps onto row 2, which puts this one on row 3.
    EXPECT_EQ("is improperly formatted.", t.MainRowNow(3));
    EXPECT_EQ(1u, t.host.signals.size()) << c.text;
    EXPECT_TRUE(t.host.questions.empty()) << c.text;
    EXPECT_TRUE(t.host.pauses.empty()) << c.text;  // no box, no wait
    // The settings never take a count the run cannot hold.
    EXPECT_LE(t.run.settings.opts.field_count, kMaxFields) << c.text;
    EXPECT_LE(t.run.settings.opts.input_file_count, 3) << c.text;
  }
}

TEST(ReadHelpFileTest, ValuesTheRunCannotHoldAreRefusedWithTheirLine) {
  struct Case {
    int line;
    std::string_view text;
    std::string_view error_text;
  };
  // FieldLine(n, k) is line k of field block n: 1 the name, 2 the line, 3 the column, 4 the
  // length. The case with index number 7 shows that number where the other texts have Ln.
  const Case kCases[] = {
      {kFieldCountLine, "-1", " Ln; (Field count below 0)"},
      {3, "0", " Ln; (File count below 1)"},
      {3, "-2", " Ln; (File count below 1)"},
      {9, "4", " Ln; (Index count not 0 to 3)"},
      {9, "-1", " Ln; (Index count not 0 to 3)"},
      {15, "256", " Ln; (Line not 0 to 255)"},
      {FieldLine(1, 2), "4", " Ln; (Line not 0 to 3)"},
      {FieldLine(2, 2), "-1", " Ln; (Line not 0 to 3)"},
      {FieldLine(1, 3), "256", " Ln; (Column not 0 to 255)"},
      {FieldLine(2, 4), "-3", " Ln; (Length not 0 to 255)"},
      {FieldLine(2, 1), "@Cusid x", " Ln; (Keyword Number format)"},
      {FieldLine(1, 1), "@Cusid 1|7", " 7; (Keyword IDX Number > 3)"},
      {FieldLine(1, 1), "@Cusid 1|", " Ln; (Keyword IDX missing)"},
      {kOutputLine, ".ASC /;/", " Ln; (ASC options not 4 chars)"},
      {kOutputLine, ".MRG |~|~~|T", " Ln; (MRG replacement has sep)"},
  };
  for (const Case& c : kCases) {
    ReaderRun t;
    EXPECT_EQ(c.line, t.Read(ReaderRun::With(TwoFields(), c.line, std::string(c.text)))) << c.text;
    EXPECT_EQ(c.line, t.run.error.number) << c.text;
    EXPECT_EQ(RightAligned(c.line, 2) + std::string(c.error_text), t.BoxLastLine()) << c.text;
    EXPECT_EQ("ORRIS.INI", t.fault.file) << c.text;
    EXPECT_TRUE(t.host.questions.empty()) << c.text;
  }
}

// A refused line ends with its number (its low 8 bits), except where that
// would read as the end by a signal (129-192, 128 + signals 1-64): those
// lines end with 128, which no signal gives. The box still shows the line.
TEST(ReadHelpFileTest, RefusedLinesNeverEndWithASignalsCode) {
  HelpContents help = TwoFields();
  help.fields.clear();
  for (int k = 1; k <= 60; ++k) help.fields.push_back({"F" + std::to_string(k), 1, k, 1, 'T'});
  struct Case {
    int line;
    std::string_view text;
    int code;
  };
  const Case kCases[] = {
      {FieldLine(18, 3), "256", FieldLine(18, 3)},        // 124, below the signals' codes
      {FieldLine(19, 2), "4", 128},                       // 129, as SIGHUP's end
      {FieldLine(21, 4), "-3", 128},                      // 143, as SIGTERM's end
      {FieldLine(29, 3), "256", 128},                     // 190, as a real-time signal's end
      {FieldLine(30, 3), "256", FieldLine(30, 3)},        // 196, past every signal
      {FieldLine(42, 3), "256", FieldLine(42, 3) - 256},  // 268: its low 8 bits, 12
  };
  for (const Case& c : kCases) {
    ReaderRun t;
    EXPECT_EQ(c.code, t.Read(ReaderRun::With(help, c.line, std::string(c.text)))) << c.line;
    EXPECT_EQ(c.line, t.run.error.number) << c.line;
    EXPECT_EQ(std::to_string(c.line), t.BoxLastLine().substr(0, std::to_string(c.line).size()))
        << c.line;
  }
}

// A key's line may go up to 255, while a field's line stops at 3, so the same 9 in a field block
// would be refused.
TEST(ReadHelpFileTest, KeyEntryLineAboveThreeIsAccepted) {
  ReaderRun t;
  EXPECT_EQ(-1, t.Read(ReaderRun::With(TwoFields(), 15, "9")));
  EXPECT_EQ(9, t.run.settings.keys[1].line);
}

TEST(ReadHelpFileTest, NumberLineThatIsNotAWholeNumberEndsWith106) {
  for (int line : {kFieldCountLine, 9, FieldLine(1, 3), FieldLine(2, 4)}) {
    ReaderRun t;
    EXPECT_EQ(106, t.Read(ReaderRun::With(TwoFields(), line, "1x"))) << "line " << line;
  }
  // 61 on this line ends with code 11, but 40000 already fails while it is read as a number,
  // before the count is compared with the limit.
  ReaderRun big;
  EXPECT_EQ(106, big.Read(ReaderRun::With(TwoFields(), kFieldCountLine, "40000")));
  ReaderRun cut;  // the file ends inside the field blocks
  std::vector<std::string> lines = ReaderRun::Lines(TwoFields());
  // The file now stops right after field 2's line number, so its column is read from nothing and
  // fails like bad text.
  lines.resize(static_cast<size_t>(FieldLine(2, 2)));
  EXPECT_EQ(106, cut.Read(lines));
}

TEST(ReadHelpFileTest, KeywordErrorNamesThePhysicalLineAfterSkippedLines) {
  HelpContents help = TwoFields();
  help.fields[1].name = "@Cusid x";
  std::vector<std::string> lines = ReaderRun::Lines(help);
  // A blank line before field 1's column: the number comes from the line
  // after it, and every later line moves down by one.
  lines.insert(lines.begin() + FieldLine(1, 3) - 1, "   ");
  ReaderRun t;
  // The counter includes the skipped blank line, so the reported number is the line's real place
  // in the file.
  EXPECT_EQ(FieldLine(2, 1) + 1, t.Read(lines));
  EXPECT_EQ(FieldLine(2, 1) + 1, t.run.error.number);
  EXPECT_EQ(1, t.run.settings.fields[1].column);
}

TEST(ReadHelpFileTest, LtxNeedsFillBlanks) {
  ReaderRun bad;
  EXPECT_EQ(kAbnormalEndCode, bad.Read(ReaderRun::With(TwoFields(), kOutputLine, ".LTX")));
  EXPECT_EQ("Fill blanks must be true", bad.MainRowNow(10));
  // The refusal starts on the notice row, row 10, and its first line ends with a line break, hence
  // row 11.
  EXPECT_EQ("   for .LTX output", bad.MainRowNow(11));
  // The error text still holds the file test's text with a letter of each
  // option line behind it, cut to 30 characters.
  EXPECT_EQ(" 0 Unknown File Open Error F F F", bad.BoxLastLine());

  // The same output with blanks on goes through, so it is the combination that is refused.
  HelpContents help = TwoFields();
  help.output_ext = ".LTX";
  help.blanks = "TRUE";
  ReaderRun ok;
  EXPECT_EQ(-1, ok.Read(help));
}

TEST(ReadHelpFileTest, MissingHelpFileEndsWithTheOpenError) {
  ReaderRun t;
  // Argument 2 names the help file, and the .INI is added to it, as the fault's file name shows.
  t.run.args = {"REP", "NOHELP"};
  EXPECT_EQ(2, t.EndCode([&] { ReadHelpFile(t.run); }));
  EXPECT_EQ(" 2 File not found", t.BoxLastLine());
  EXPECT_EQ("NOHELP.INI", t.fault.file);
}

TEST(ReadHelpFileTest, ReadOnlyHelpFileIsAccepted) {
  ReaderRun t;
  t.WriteHelp(TwoFields());
  ASSERT_EQ(0, ::chmod(t.dir.File("ORRIS.INI").c_str(), 0444));
  // Mode bits do not bind a process running as root, and the scripted host keeps a read-only list
  // of its own.
  t.host.read_only.insert("ORRIS.INI");
  t.host.keys = "YY";
  EXPECT_EQ(-1, t.EndCode([&] { ReadHelpFile(t.run); }));
  EXPECT_EQ(0, t.run.error.number);
}

TEST(ReadHelpFileTest, RefusedPagesEndThroughTheFatalBox) {
  ReaderRun first;
  // N answers the first page and ends the run there. YN below accepts the first page and refuses
  // the second, which has its own text.
  EXPECT_EQ(kAbnormalEndCode, first.Read(TwoFields(), "N"));
  EXPECT_EQ(" 0 HelpFile Bad", first.BoxLastLine());
  ReaderRun second;
  EXPECT_EQ(kAbnormalEndCode, second.Read(TwoFields(), "YN"));
  EXPECT_EQ(" 0 Last Line HelpFile Bad", second.BoxLastLine());
}

}  // namespace
}  // namespace ferrule
