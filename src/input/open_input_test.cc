/*
 * Tests OpenInput through a fixture that holds a run in its own directory. Each test sets the
 * options and puts the input files in place before Open, then checks the count, the screen rows,
 * the error or the files left on disk. Where the opening is to end the program, EndCode runs it
 * and hands back the exit code.
 */
#include "input/open_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/input_test_fixture.h"

namespace ferrule {
namespace {

using testing::CrLf;

std::string Lines(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

TEST(OpenInputTest, OneFileIsCountedAndReadFromItsStart) {
  InputRun t;
  t.settings.opts.input_file_count = 1;
  t.Put("REPORT.TXT", Lines(120));
  t.Open();
  EXPECT_EQ(120, t.counters.expected_count);
  EXPECT_EQ("Counting record...120", t.MainRow(1));
  t.Read();
  EXPECT_EQ("line 1", t.record.lines[1]);
  EXPECT_TRUE(t.host.questions.empty());
}

// The count is written only when the screen may be seen: a host that
// never has a paint due still ends the count showing it whole, and a
// signal that ends the count shows how far it got.
TEST(OpenInputTest, TheCountShownIsWhereTheCountingGotWithNoPaintDue) {
  InputRun t;
  t.settings.opts.input_file_count = 1;
  // Nothing is written inside the loop now; the 120 comes from the last write, made because the
  // count shown is still 0.
  t.host.paint_due = false;
  t.Put("REPORT.TXT", Lines(120));
  t.Open();
  EXPECT_EQ(120, t.counters.expected_count);
  EXPECT_EQ("Counting record...120", t.MainRow(1));

  InputRun ended;
  ended.settings.opts.input_file_count = 1;
  ended.host.paint_due = false;
  // The signal is there from the start: the first line makes the count 1, the signal has it
  // written, and the program ends with 119 lines unread.
  ended.host.end_signal = 15;
  ended.Put("REPORT.TXT", Lines(120));
  EXPECT_NE(0, ended.EndCode([&] { ended.Open(); }));
  EXPECT_EQ("Counting record...1", ended.MainRow(1));
}

TEST(OpenInputTest, CountFollowsTheTextNotTheBytes) {
  // A last line without an end counts, a lone CR or LF ends a line, and Ctrl+Z ends the text, so
  // "c" and "d" are not counted. The literal is split after \x1A because the "c" would be read as
  // a further hex digit. The last case gives its length, 5, since the string would otherwise stop
  // at its leading NUL.
  struct Case {
    const char* name;
    std::string bytes;
    int count;
  } kCases[] = {
      {"empty", "", 0},
      {"no line end at all", "abc", 1},
      {"CR only", "a\rb\rc\r", 3},
      {"LF only", "a\nb\n", 2},
      {"Ctrl+Z in the middle",
       "a\r\nb\r\n\x1A"
       "c\r\nd\r\n",
       2},
      {"empty lines count", "\r\n\r\n", 2},
      {"NUL and high bytes", std::string("\0\xFF\r\n\x80", 5), 2},
  };
  for (const Case& c : kCases) {
    InputRun t;
    t.settings.opts.input_file_count = 1;
    t.Put("REPORT.TXT", c.bytes);
    t.Open();
    EXPECT_EQ(c.count, t.counters.expected_count) << c.name;
    EXPECT_EQ(c.count == 0, t.AtEnd()) << c.name;
  }
}

TEST(OpenInputTest, MissingSingleInputEndsWithItsName) {
  InputRun t;
  t.settings.opts.input_file_count = 1;
  EXPECT_EQ(2, t.EndCode([&] { t.Open(); }));
  EXPECT_EQ(" File not found", t.error.text);
  EXPECT_TRUE(t.BoxShows("REPORT.TXT"));
  // The log is created only after the input has opened, so a missing input leaves none behind.
  EXPECT_FALSE(t.There("REPORT.LOG"));
}

TEST(OpenInputTest, MissingSecondFileEndsAfterTheFirstIsOpen) {
  InputRun t;
  t.settings.opts.input_file_count = 3;
  t.Put("REPORT.1", "a\r\n");
  t.Put("REPORT.3", "a\r\n");
  EXPECT_EQ(2, t.EndCode([&] { t.Open(); }));
  EXPECT_TRUE(t.BoxShows("REPORT.2"));
  EXPECT_TRUE(t.input[1] != nullptr);
  // REPORT.3 exists but is never reached: files are opened in order and the fault at REPORT.2
  // stops the loop.
  EXPECT_TRUE(t.input[3] == nullptr);
}

TEST(OpenInputTest, ReadOnlyInputIsAccepted) {
  InputRun t;
  t.settings.opts.input_file_count = 2;
  t.Put("REPORT.1", "a\r\n");
  t.Put("REPORT.2", "a\r\n");
  ::chmod(t.dir.File("REPORT.1").c_str(), 0444);
  ::chmod(t.dir.File("REPORT.2").c_str(), 0444);
  t.Open();
  // Only file 1 is counted, hence 1 and not 2.
  EXPECT_EQ(1, t.counters.expected_count);
}

TEST(OpenInputTest, UseIndexFileAsksWhetherTheInputRanBefore) {
  InputRun t;
  t.settings.opts.input_file_count = 1;
  t.settings.opts.use_index_file = true;
  t.settings.opts.input_ext = ".STD";
  t.Put("REPORT.STD", "a\r\n");
  // The answer must be waiting before Open, which asks the question.
  t.host.keys = "y";
  t.Open();
  EXPECT_TRUE(t.rerun);
  EXPECT_EQ("REPORT.STD run before? (Y/N) y", t.MainRow(10));
}

TEST(OpenInputTest, RerunAnswerIsKeptWithoutQuestion) {
  struct Case {
    const char* name;
    int files;
    bool use_index_file;
  } kCases[] = {{"UseIndexFile off", 1, false}, {"numbered files", 2, true}};
  for (const Case& c : kCases) {
    InputRun t;
    t.settings.opts.input_file_count = c.files;
    t.settings.opts.use_index_file = c.use_index_file;
    // Set beforehand to show that an opening that asks nothing leaves it alone, although
    // InputOpened's own rerun is false then.
    t.rerun = true;
    t.Put("REPORT.TXT", "a\r\n");
    t.Put("REPORT.1", "a\r\n");
    t.Put("REPORT.2", "a\r\n");
    t.Open();
    EXPECT_TRUE(t.host.questions.empty()) << c.name;
    EXPECT_TRUE(t.rerun) << c.name;
  }
}

TEST(OpenInputTest, LogIsCreatedAnewWithItsHead) {
  InputRun t;
  t.settings.opts.input_file_count = 1;
  t.Put("REPORT.TXT", "a\r\n");
  // Longer than the new head, so leftover bytes would show if the file were not emptied.
  t.Put("REPORT.LOG",
        "an old log that is longer than the new head will be, by far" + std::string(200, '.'));
  t.Open();
  t.log->Close();
  const std::string head =
      "\x1BM" + std::string(35, '\xCD') + " REPORT.LOG " + std::string(33, '\xCD') + "\r\n\r\n";
  EXPECT_EQ(head, t.Get("REPORT.LOG"));
  // 35 + 12 + 33 = 80 columns; the 2 taken off are ESC and M, which stand before the title.
  EXPECT_EQ(80u, head.find("\r\n") - 2);
}

TEST(OpenInputTest, AfterASplitNothingIsCounted) {
  InputRun t;
  t.settings.opts.input_file_count = 2;
  t.settings.opts.brk = true;
  // A value the three-line files cannot give, so finding it again proves that no count was stored.
  t.counters.expected_count = 7;
  t.Put("REPORT.1", Lines(3));
  t.Put("REPORT.2", Lines(3));
  t.Open();
  EXPECT_EQ(7, t.counters.expected_count);
  EXPECT_EQ("", t.MainRow(1));
}

TEST(OpenInputTest, LogNeverReplacesTheInput) {
  InputRun t;
  t.settings.opts.input_file_count = 1;
  // Makes the input's name the same as the log's. The refusal comes before the log is created, so
  // the input keeps its bytes.
  t.settings.opts.input_ext = ".LOG";
  t.Put("REPORT.LOG", "precious\r\n");
  EXPECT_EQ(5, t.EndCode([&] { t.Open(); }));
  EXPECT_EQ(" Log would overwrite input", t.error.text);
  EXPECT_EQ("precious\r\n", t.Get("REPORT.LOG"));
}

TEST(OpenInputTest, NoInputFileMeansNoRecord) {
  InputRun t;
  t.settings.opts.input_file_count = 0;
  // Unlike after a split, the count is stored here: with no file 1 it is 0, and it replaces the 7.
  t.counters.expected_count = 7;
  t.Open();
  EXPECT_TRUE(t.AtEnd());
  EXPECT_EQ(0, t.counters.expected_count);
}

}  // namespace
}  // namespace ferrule
