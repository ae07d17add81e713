#include "input/record_reader.h"

#include <gtest/gtest.h>

#include "input/open_input.h"
#include "support/input_test_fixture.h"

namespace ferrule {
namespace {

using testing::CrLf;
using Records = std::vector<std::string>;

TEST(StripFormFeedTest, OnlyAnInnerFormFeedSplitsTheLine) {
  struct Case {
    const char* name;
    std::string line, want;
    bool inner;
  } kCases[] = {
      {"none", "abc", "abc", false},
      {"first", "\fabc", "abc", false},
      {"last", "abc\f", "abc", false},
      {"alone", "\f", "", false},
      {"inner", "ab\fcd", "ab\r\n cd", true},
      {"second stays", "ab\fc\fd", "ab\r\n c\fd", true},
      {"only the first of two at the ends", "\fab\f", "ab\f", false},
      {"grown line cut", std::string(100, 'a') + "\f" + std::string(154, 'b'),
       std::string(100, 'a') + "\r\n " + std::string(152, 'b'), true},
  };
  for (Case& c : kCases) {
    EXPECT_EQ(c.inner, StripFormFeed(c.line)) << c.name;
    EXPECT_EQ(c.want, c.line) << c.name;
  }
}

// The input files (REPORT.TXT for one, else REPORT.1 to REPORT.n), opened
// by OpenInput; the key of every file is the first `key_length` characters
// of its lines.
void OpenInputs(InputRun& t, std::initializer_list<std::string> files, int key_length = 3) {
  const int count = static_cast<int>(files.size());
  int k = 0;
  for (const std::string& bytes : files) {
    ++k;
    t.Put(count == 1 ? "REPORT.TXT" : "REPORT." + std::to_string(k), bytes);
    WritableSettings(t.run).keys[k].column = 1;
    WritableSettings(t.run).keys[k].length = static_cast<uint8_t>(key_length);
  }
  WritableSettings(t.run).opts.input_file_count = count;
  OpenInput(t.run);
}

// Reads records the way the record loop does; the lines of each record
// joined with "|".
Records ReadAll(RunState& run) {
  Records records;
  while (!InputAtEnd(run)) {
    ++run.counters.records_in;
    ReadRecord(run);
    std::string joined = run.record.lines[1];
    for (int k = 2; k <= run.settings.opts.input_file_count; ++k)
      joined += "|" + run.record.lines[k];
    records.push_back(joined);
  }
  return records;
}

TEST(RecordReaderTest, OneFileGivesOneRecordPerLine) {
  InputRun t;
  OpenInputs(t, {CrLf({"aaa x", "bbb y", ""})});
  EXPECT_EQ((Records{"aaa x", "bbb y", ""}), ReadAll(t.run));
}

TEST(RecordReaderTest, ThreeFilesInStep) {
  InputRun t;
  OpenInputs(t, {CrLf({"001 a", "002 b"}), CrLf({"001 c", "002 d"}), CrLf({"001 e", "002 f"})});
  EXPECT_EQ((Records{"001 a|001 c|001 e", "002 b|002 d|002 f"}), ReadAll(t.run));
  EXPECT_EQ("002", t.run.record.key_values[3]);
}

TEST(RecordReaderTest, SurplusLineIsSkipped) {
  InputRun t;
  OpenInputs(t,
             {CrLf({"001 a", "002 b", "003 c"}), CrLf({"001 x", "XXX surplus", "002 y", "003 z"})});
  EXPECT_EQ((Records{"001 a|001 x", "002 b|002 y", "003 c|003 z"}), ReadAll(t.run));
}

TEST(RecordReaderTest, LongerFiles2And3EndWithFile1) {
  InputRun t;
  OpenInputs(t, {CrLf({"001 a"}), CrLf({"001 b", "002 b"}), CrLf({"001 c", "002 c", "003 c"})});
  EXPECT_EQ((Records{"001 a|001 b|001 c"}), ReadAll(t.run));
}

TEST(RecordReaderTest, FilesOutOfStepEndTheRunAtTheRecord) {
  const std::string six = CrLf({"001", "002", "003", "004", "005", "006"});
  struct Case {
    const char* name;
    std::string file1, file2;
    int exit_code;
  } kCases[] = {
      {"two surplus lines before record 5", six,
       CrLf({"001", "002", "003", "004", "x", "y", "005"}), 5},
      {"line of record 2 missing", six, CrLf({"001", "003", "004"}), 2},
      {"file 2 ends first", six, CrLf({"001", "002", "003"}), 4},
      {"letter case differs", CrLf({"abc"}), CrLf({"aBc", "aBc"}), 1},
      {"trailing blank differs", CrLf({"01 x"}), CrLf({"01", "01"}), 1},
  };
  for (const Case& c : kCases) {
    InputRun t;
    OpenInputs(t, {c.file1, c.file2});
    EXPECT_EQ(c.exit_code, t.EndCode([&] { ReadAll(t.run); })) << c.name;
    EXPECT_EQ(" Files OUT OF SYNC", t.run.error.text) << c.name;
    EXPECT_TRUE(t.BoxShows("REPORT.1 & .2")) << c.name;
  }
}

TEST(RecordReaderTest, OutOfStepThirdFileIsNamed) {
  InputRun t;
  OpenInputs(t, {CrLf({"001"}), CrLf({"001"}), CrLf({"x", "y", "001"})});
  EXPECT_EQ(1, t.EndCode([&] { ReadAll(t.run); }));
  EXPECT_TRUE(t.BoxShows("REPORT.1 & .3"));
}

TEST(RecordReaderTest, OutOfStepAtRecord256IsNoSuccess) {
  InputRun t;
  std::string file1, file2;
  for (int i = 1; i <= 256; ++i) {
    file1 += std::to_string(1000 + i) + "\r\n";
    if (i != 256) file2 += std::to_string(1000 + i) + "\r\n";
  }
  OpenInputs(t, {file1, file2}, 4);
  EXPECT_EQ(kAbnormalEndCode, t.EndCode([&] { ReadAll(t.run); }));
  EXPECT_EQ(256, t.run.error.number);
}

TEST(RecordReaderTest, EmptyKeysNeverCompare) {
  // Key length 0: files 2 and 3 are read line for line, past their end as
  // empty lines.
  InputRun t;
  OpenInputs(t, {CrLf({"a", "b", "c"}), CrLf({"x"})}, 0);
  EXPECT_EQ((Records{"a|x", "b|", "c|"}), ReadAll(t.run));
  // A key column past every line.
  InputRun u;
  WritableSettings(u.run).keys[1].column = WritableSettings(u.run).keys[2].column = 200;
  u.Put("REPORT.1", CrLf({"a", "b"}));
  u.Put("REPORT.2", CrLf({"x", "y"}));
  WritableSettings(u.run).opts.input_file_count = 2;
  WritableSettings(u.run).keys[1].length = WritableSettings(u.run).keys[2].length = 5;
  OpenInput(u.run);
  EXPECT_EQ((Records{"a|x", "b|y"}), ReadAll(u.run));
}

TEST(RecordReaderTest, KeyIsCutAtItsColumnAndHeldTo40Characters) {
  InputRun t;
  OpenInputs(t, {CrLf({"ab" + std::string(50, 'k')})});
  WritableSettings(t.run).keys[1] = {0, 3, 255, ' '};
  ReadRecord(t.run);
  EXPECT_EQ(std::string(40, 'k'), t.run.record.key_values[1]);
  WritableSettings(t.run).keys[1] = {0, 0, 4, ' '};  // column 0 counts as 1
  t.run.files.input[1]->Rewind();
  ReadRecord(t.run);
  EXPECT_EQ("abkk", t.run.record.key_values[1]);
}

TEST(RecordReaderTest, BreakDropsEdgeFormFeedsAndEndsOnAnInnerOne) {
  InputRun t;
  OpenInputs(t, {CrLf({"\f001 a", "002 b\f", "003", "004", "005", "006", "007"}),
                 CrLf({"001", "002", "003", "004", "005", "006", "007 x\fy"})});
  WritableSettings(t.run).opts.brk = true;
  t.run.counters.records_in = 1;
  ReadRecord(t.run);
  EXPECT_EQ("001 a", t.run.record.lines[1]);
  t.run.counters.records_in = 2;
  ReadRecord(t.run);
  EXPECT_EQ("002 b", t.run.record.lines[1]);
  EXPECT_EQ(7, t.EndCode([&] { ReadAll(t.run); }));
  EXPECT_EQ(" Form feed in Mid-Line", t.run.error.text);
  EXPECT_TRUE(t.BoxShows("REPORT2"));
}

TEST(RecordReaderTest, WithoutBreakFormFeedsAreOrdinaryCharacters) {
  InputRun t;
  OpenInputs(t, {CrLf({"\fa\fb\f"})}, 0);
  EXPECT_EQ((Records{"\fa\fb\f"}), ReadAll(t.run));
}

TEST(RecordReaderTest, BadBytesPassThroughAndLongLinesAreCut) {
  InputRun t;
  std::string binary("\x00\x01\xFF\xB0 \x1B", 6);
  OpenInputs(t, {binary + "\r\n" + std::string(100000, 'x') + "\r\nlast"}, 0);
  EXPECT_EQ((Records{binary, std::string(255, 'x'), "last"}), ReadAll(t.run));
}

TEST(RecordReaderTest, ResetRecordClearsValuesAndFlags) {
  InputRun t;
  WritableSettings(t.run).opts.field_count = 2;
  t.run.record.values[1] = "A";
  t.run.record.values[2] = "B";
  t.run.record.values[3] = "beyond the count";
  t.run.record.write_record = false;
  t.run.record.area_code = true;
  t.run.record.send_to_dups = true;
  WritableSettings(t.run).opts.dups = true;
  ResetRecord(t.run.settings.opts.field_count, t.run.record);
  EXPECT_EQ("", t.run.record.values[1]);
  EXPECT_EQ("", t.run.record.values[2]);
  EXPECT_EQ("beyond the count", t.run.record.values[3]);
  EXPECT_TRUE(t.run.record.write_record);
  EXPECT_FALSE(t.run.record.area_code);
  EXPECT_FALSE(t.run.record.send_to_dups);
  EXPECT_TRUE(t.run.settings.opts.dups);  // the setting is not the per-record flag
}

TEST(RecordReaderTest, NoInputFileMeansNoRecord) {
  InputRun t;
  WritableSettings(t.run).opts.input_file_count = 0;
  OpenInput(t.run);
  EXPECT_TRUE(InputAtEnd(t.run));
  EXPECT_EQ(0, t.run.counters.expected_count);
}

}  // namespace
}  // namespace ferrule
