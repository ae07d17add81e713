/*
 * Exercises the reading of records over in-memory input files, from the form-feed test on a single
 * line up to whole runs of records. Reading owns the state that RecordInput refers to and drives
 * the reader as a record loop does: ask InputAtEnd, raise the number, read one line of every file.
 * Faults are caught through EndCode, so a failing read is checked by its exit code, its error and
 * the text of its box.
 */
#include "input/record_reader.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/cp437.h"
#include "platform/fault.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using Records = std::vector<std::string>;

TEST(StripFormFeedTest, OnlyAnInnerFormFeedSplitsTheLine) {
  // The last case shows the cut: 100 + 1 + 154 is 255 characters, the added CR LF makes 257, and
  // cutting back to 255 leaves 152 of the 154 trailing letters.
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

// The reading of records over input files held in memory, REPORT.1 to
// REPORT.n, with the base name REPORT: no host. The key of every file is
// the first `key_length` characters of its lines.
struct Reading {
  explicit Reading(std::initializer_list<std::string> bytes, int key_length = 3) {
    int k = 0;
    for (const std::string& file : bytes) {
      ++k;
      files[k] = testing::ReaderOver(file, "REPORT." + std::to_string(k));
      settings.keys[k].column = 1;
      settings.keys[k].length = static_cast<uint8_t>(key_length);
    }
    // Files are numbered from 1, so k ends as their count, and as 0 for an empty list.
    settings.opts.input_file_count = k;
  }

  void Read() { ReadRecord(in, record, number); }

  // Reads records the way the record loop does; the lines of each record
  // joined with "|".
  Records ReadAll() {
    Records records;
    while (!InputAtEnd(in, number)) {
      // InputAtEnd is given the count of records already read; the number goes up before the read,
      // so that a fault names the record being read.
      ++number;
      Read();
      std::string joined = record.lines[1];
      for (int k = 2; k <= settings.opts.input_file_count; ++k) joined += "|" + record.lines[k];
      records.push_back(joined);
    }
    return records;
  }

  // The exit code of `step`'s end; the fault it raised is kept in `fault`.
  int EndCode(const std::function<void()>& step) { return testing::EndCode(step, &fault); }
  bool BoxShows(std::string_view text) const {
    return fault.report == FaultReport::kFatalBox && fault.file.find(text) != std::string::npos;
  }

  HelpSettings settings;
  InputReaders files;
  ListingLines listing;
  bool lacking_said = false;
  LogLines log;
  ConsoleError error;
  CurrentRecord record;
  int32_t number = 0;  // the records-in count
  Fault fault;
  // Holds references to the members above, so a change a test makes to settings or number's
  // neighbours is seen by the next read; a copied Reading would still refer to the original's
  // members.
  RecordInput in{settings, files, listing, "REPORT", lacking_said, log, error};
};

TEST(RecordReaderTest, OneFileGivesOneRecordPerLine) {
  Reading t({CrLf({"aaa x", "bbb y", ""})});
  EXPECT_EQ((Records{"aaa x", "bbb y", ""}), t.ReadAll());
}

TEST(RecordReaderTest, ThreeFilesInStep) {
  Reading t({CrLf({"001 a", "002 b"}), CrLf({"001 c", "002 d"}), CrLf({"001 e", "002 f"})});
  EXPECT_EQ((Records{"001 a|001 c|001 e", "002 b|002 d|002 f"}), t.ReadAll());
  EXPECT_EQ("002", t.record.key_values[3]);
}

TEST(RecordReaderTest, SurplusLineIsSkipped) {
  // At record 2 file 2 offers "XXX surplus"; its key differs from "002", so that one line is
  // skipped and "002 y" taken.
  Reading t({CrLf({"001 a", "002 b", "003 c"}), CrLf({"001 x", "XXX surplus", "002 y", "003 z"})});
  EXPECT_EQ((Records{"001 a|001 x", "002 b|002 y", "003 c|003 z"}), t.ReadAll());
}

TEST(RecordReaderTest, LongerFiles2And3EndWithFile1) {
  Reading t({CrLf({"001 a"}), CrLf({"001 b", "002 b"}), CrLf({"001 c", "002 c", "003 c"})});
  EXPECT_EQ((Records{"001 a|001 b|001 c"}), t.ReadAll());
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
    Reading t({c.file1, c.file2});
    EXPECT_EQ(c.exit_code, t.EndCode([&] { t.ReadAll(); })) << c.name;
    EXPECT_EQ(" Files OUT OF SYNC", t.error.text) << c.name;
    EXPECT_TRUE(t.BoxShows("REPORT.1 & .2")) << c.name;
  }
}

TEST(RecordReaderTest, OutOfStepThirdFileIsNamed) {
  // The matching line comes third, but one skip only reaches "y". File 2 is in step, so the box
  // names file 3.
  Reading t({CrLf({"001"}), CrLf({"001"}), CrLf({"x", "y", "001"})});
  EXPECT_EQ(1, t.EndCode([&] { t.ReadAll(); }));
  EXPECT_TRUE(t.BoxShows("REPORT.1 & .3"));
}

TEST(RecordReaderTest, OutOfStepAtRecord256IsNoSuccess) {
  std::string file1, file2;
  // File 2 lacks its last line, so the fault falls on record 256. An eight-bit exit status would
  // turn 256 into 0, which reads as success, hence the separate end code; the error keeps the full
  // number.
  for (int i = 1; i <= 256; ++i) {
    file1 += std::to_string(1000 + i) + "\r\n";
    if (i != 256) file2 += std::to_string(1000 + i) + "\r\n";
  }
  Reading t({file1, file2}, 4);
  EXPECT_EQ(kAbnormalEndCode, t.EndCode([&] { t.ReadAll(); }));
  EXPECT_EQ(256, t.error.number);
}

TEST(RecordReaderTest, EmptyKeysNeverCompare) {
  // Key length 0: files 2 and 3 are read line for line, past their end as
  // empty lines.
  Reading t({CrLf({"a", "b", "c"}), CrLf({"x"})}, 0);
  // Empty keys equal each other, so nothing is skipped and no fault is raised, though file 2 ends
  // after one line.
  EXPECT_EQ((Records{"a|x", "b|", "c|"}), t.ReadAll());
  // A key column past every line.
  Reading u({CrLf({"a", "b"}), CrLf({"x", "y"})}, 5);
  u.settings.keys[1].column = u.settings.keys[2].column = 200;
  EXPECT_EQ((Records{"a|x", "b|y"}), u.ReadAll());
}

TEST(RecordReaderTest, KeyIsCutAtItsColumnAndHeldTo40Characters) {
  Reading t({CrLf({"ab" + std::string(50, 'k')})});
  // Column 3 is the first "k"; the length of 255 is held to 40, although 50 are there.
  t.settings.keys[1] = {0, 3, 255, ' '};
  t.Read();
  EXPECT_EQ(std::string(40, 'k'), t.record.key_values[1]);
  t.settings.keys[1] = {0, 0, 4, ' '};  // column 0 counts as 1
  // The file's only line has been read, so it must be rewound before the key can be cut anew.
  t.files[1]->Rewind();
  t.Read();
  EXPECT_EQ("abkk", t.record.key_values[1]);
}

TEST(RecordReaderTest, BreakDropsEdgeFormFeedsAndEndsOnAnInnerOne) {
  Reading t({CrLf({"\f001 a", "002 b\f", "003", "004", "005", "006", "007"}),
             CrLf({"001", "002", "003", "004", "005", "006", "007 x\fy"})});
  t.settings.opts.brk = true;
  t.number = 1;
  t.Read();
  EXPECT_EQ("001 a", t.record.lines[1]);
  t.number = 2;
  t.Read();
  EXPECT_EQ("002 b", t.record.lines[1]);
  // Goes on from record 3, since number is 2; the inner form feed in file 2's seventh line gives
  // exit code 7.
  EXPECT_EQ(7, t.EndCode([&] { t.ReadAll(); }));
  EXPECT_EQ(" Form feed in Mid-Line", t.error.text);
  EXPECT_TRUE(t.BoxShows("REPORT2"));
}

TEST(RecordReaderTest, WithoutBreakFormFeedsAreOrdinaryCharacters) {
  Reading t({CrLf({"\fa\fb\f"})}, 0);
  EXPECT_EQ((Records{"\fa\fb\f"}), t.ReadAll());
}

TEST(RecordReaderTest, BadBytesPassThroughAndLongLinesAreCut) {
  // The length is given because the first byte is a zero, which would otherwise end the string at
  // once.
  std::string binary("\x00\x01\xFF\xB0 \x1B", 6);
  // The rest of the overlong line is dropped and does not become further records; the last line
  // needs no CR LF.
  Reading t({binary + "\r\n" + std::string(100000, 'x') + "\r\nlast"}, 0);
  EXPECT_EQ((Records{binary, std::string(255, 'x'), "last"}), t.ReadAll());
}

// The first character the input's character set holds and code page 437
// lacks is logged once a run, under the record it came in; the reading
// writes nothing else.
TEST(RecordReaderTest, ALackingCharacterIsLoggedOnceAtItsRecord) {
  Reading t({CrLf({"001 plain", "002 \xE2\x82\xAC", "003 \xE2\x82\xAC"})});
  ReadInInputCharset(OutputCharset::kUtf8, *t.files[1]);
  EXPECT_EQ((Records{"001 plain", "002 " + std::string(1, kNotInCp437),
                     "003 " + std::string(1, kNotInCp437)}),
            t.ReadAll());
  EXPECT_EQ((std::vector<std::string>{"REPORT.1 record 2: a character code page 437 lacks was "
                                      "read as " +
                                      std::string(1, kNotInCp437) + " (said once a run)"}),
            t.log.lines);
  EXPECT_TRUE(t.lacking_said);
  // Said already in this run (by the split, or an earlier file): not again.
  Reading u({CrLf({"\xE2\x82\xAC"})});
  ReadInInputCharset(OutputCharset::kUtf8, *u.files[1]);
  u.lacking_said = true;
  u.ReadAll();
  EXPECT_TRUE(u.log.lines.empty());
}

TEST(RecordReaderTest, ResetRecordClearsValuesAndFlags) {
  HelpSettings settings;
  settings.opts.field_count = 2;
  settings.opts.dups = true;
  CurrentRecord record;
  record.values[1] = "A";
  record.values[2] = "B";
  record.values[3] = "beyond the count";
  record.write_record = false;
  record.area_code = true;
  record.send_to_dups = true;
  ResetRecord(settings.opts.field_count, record);
  EXPECT_EQ("", record.values[1]);
  EXPECT_EQ("", record.values[2]);
  EXPECT_EQ("beyond the count", record.values[3]);
  EXPECT_TRUE(record.write_record);
  EXPECT_FALSE(record.area_code);
  EXPECT_FALSE(record.send_to_dups);
  EXPECT_TRUE(settings.opts.dups);  // the setting is not the per-record flag
}

TEST(RecordReaderTest, NoInputFileMeansNoRecord) {
  Reading t({});
  EXPECT_EQ(0, InputFileCount(t.settings));
  EXPECT_TRUE(InputAtEnd(t.in, 0));
  EXPECT_EQ(Records{}, t.ReadAll());
}

}  // namespace
}  // namespace ferrule
