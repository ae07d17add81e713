/*
 * Checks the text record writers byte for byte, called directly on a TextRecordSink and through
 * OutputRun, where settings, flags and files play together. Most tests open the files, adjust
 * options, set fields, write and compare the file with the expected lines. JAN90 with the output
 * extension names the ordinary file, JAN90.DUP the duplicates file. Counters are checked as well,
 * since a record's target decides both where its text goes and which count rises.
 */
#include "output/record_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/output_test_fixture.h"

namespace ferrule {
namespace {

using testing::CrLf;

// Field 2 parts the formats: 1,234 loses its comma in DIF and ASC, which shape numbers, and keeps
// it in MRG and LTX.
TEST(RecordWritersTest, EachFormatFromTheSettingsAndTheRecordAlone) {
  struct Case {
    const char* ext;
    void (*write)(const HelpSettings&, CurrentRecord&, RecordSink&);
    std::string want;
  };
  const Case kCases[] = {
      {".DIF",
       [](const HelpSettings& s, CurrentRecord& r, RecordSink& k) { WriteDifRecord(s, r, k); },
       CrLf({"-1,0", "BOT", "1,0", "\"SMITH \"J\"\"", "0,1234", "V", "1,0", "\"\""})},
      {".ASC", WriteAscRecord, CrLf({"\"SMITH \"\"J\"\"\",1234,\"\""})},
      {".MRG", WriteMrgRecord, CrLf({"SMITH \"J\"\\1,234\\\\"})},
      {".LTX", WriteLtxRecord, CrLf({"SMITH \"J\"   1,234   \xB0   "})},
  };
  for (const Case& c : kCases) {
    HelpSettings settings;
    settings.opts.output_ext = c.ext;
    settings.opts.field_count = 3;
    settings.fields[1].type = 'T';
    settings.fields[2].type = 'N';
    settings.fields[3].type = 'T';
    CurrentRecord record;
    record.values[1] = "SMITH \"J\"";
    record.values[2] = "1,234";
    std::string text;
    TextRecordSink sink(text);
    c.write(settings, record, sink);
    EXPECT_EQ(c.want, text) << c.ext;

    // The extension's output picks the writer and the file, and counts;
    // its text made ahead is the same bytes, put in the same file.
    OutputRun t;
    WritableSettings(t.run) = settings;
    WritableSettings(t.run).opts.dups = true;
    // ToDuplicates takes 0 or more as an open duplicates file; at -1 the flagged records would go
    // to the ordinary file.
    t.run.counters.dups_count = 0;
    t.Open();
    t.run.record.send_to_dups = true;
    for (int ahead = 0; ahead < 2; ++ahead) {
      // MRG and LTX write their changes back into the values, and LTX leaves its fill in
      // values[3], so each pass must start from the raw ones.
      t.run.record.values[1] = "SMITH \"J\"";
      t.run.record.values[2] = "1,234";
      t.run.record.values[3].clear();
      if (ahead) {
        std::string made;
        t.run.files.output->MakeRecordText(t.run.record, made);
        EXPECT_EQ(c.want, made) << c.ext;
        t.run.files.output->PutRecordText(made, t.run.record, t.run.counters);
      } else {
        t.run.files.output->WriteRecord(t.run.record, t.run.counters);
      }
    }
    EXPECT_EQ("", t.Get(std::string("JAN90") + c.ext)) << c.ext;
    EXPECT_EQ(c.want + c.want, t.Get("JAN90.DUP")) << c.ext;
    EXPECT_EQ(2, t.run.counters.dups_count) << c.ext;
    EXPECT_EQ(0, t.run.counters.records_out) << c.ext;
  }
}

// The example record: a text field holding SMITH, an empty text field and
// a numeric field holding 12.
void SetExample(OutputRun& t) { t.SetFields({{'U', "SMITH"}, {'T', ""}, {'N', "12"}}); }

// MRG alone heeds the blanks flag here: the empty text field is filled with it and leaves two
// touching separators without, while both LTX rows expect the same line.
TEST(WriteRecordTest, ThreeFieldExampleInEveryFormat) {
  struct Case {
    const char* ext;
    bool blanks;
    std::string expected;
  } kCases[] = {
      {".DIF", false, CrLf({"-1,0", "BOT", "1,0", "\"SMITH\"", "1,0", "\"\"", "0,12", "V"})},
      {".ASC", false, CrLf({"\"SMITH\",\"\",12"})},
      {".MRG", true, CrLf({"SMITH\\\xB0\\12\\"})},
      {".MRG", false, CrLf({"SMITH\\\\12\\"})},
      {".LTX", false, CrLf({"SMITH   \xB0   12   "})},
      {".LTX", true, CrLf({"SMITH   \xB0   12   "})},
  };
  for (const Case& c : kCases) {
    OutputRun t;
    t.OpenFiles(c.ext);
    WritableSettings(t.run).opts.blanks = c.blanks;
    SetExample(t);
    t.Write();
    EXPECT_EQ(c.expected, t.Get(std::string("JAN90") + c.ext)) << c.ext << " blanks " << c.blanks;
    EXPECT_EQ(1, t.run.counters.records_out) << c.ext;
  }
}

// With no fields the loops add nothing: DIF keeps its two opening lines, the line formats write a
// bare CR LF, and the leading MRG separator, added before the loop, still appears.
TEST(WriteRecordTest, FieldCountZeroWritesTheFrameAndCounts) {
  struct Case {
    const char* ext;
    bool leading;
    std::string expected;
  } kCases[] = {
      {".DIF", false, CrLf({"-1,0", "BOT"})},
      {".ASC", false, CrLf({""})},
      {".MRG", false, CrLf({""})},
      {".MRG", true, CrLf({"\\"})},
      {".LTX", false, CrLf({""})},
  };
  for (const Case& c : kCases) {
    OutputRun t;
    t.OpenFiles(c.ext);
    t.SetFields({});
    WritableSettings(t.run).opts.mrg_leading = c.leading;
    t.Write();
    EXPECT_EQ(c.expected, t.Get(std::string("JAN90") + c.ext)) << c.ext << " leading " << c.leading;
    EXPECT_EQ(1, t.run.counters.records_out) << c.ext;
  }
}

// A dups_count of -1 means no duplicates file: a flagged record then goes to the ordinary file and
// -1 stays. With the write flag off neither count moves.
TEST(WriteRecordTest, TargetFollowsTheFlagsAndTheDuplicatesFile) {
  struct Case {
    const char* name;
    bool write_record, send_to_dups, dups_file;
    int32_t out, dups;  // counters after the record
    bool in_out, in_dup;
  } kCases[] = {
      {"plain record", true, false, true, 1, 0, true, false},
      {"flagged, duplicates file open", true, true, true, 0, 1, false, true},
      {"flagged, no duplicates file", true, true, false, 1, -1, true, false},
      {"write flag off", false, true, true, 0, 0, false, false},
      {"write flag off, plain", false, false, false, 0, -1, false, false},
  };
  for (const Case& c : kCases) {
    OutputRun t;
    t.OpenFiles(".ASC", c.dups_file);
    SetExample(t);
    t.run.record.write_record = c.write_record;
    t.run.record.send_to_dups = c.send_to_dups;
    t.Write();
    EXPECT_EQ(c.out, t.run.counters.records_out) << c.name;
    EXPECT_EQ(c.dups, t.run.counters.dups_count) << c.name;
    EXPECT_EQ(c.in_out, !t.Get("JAN90.ASC").empty()) << c.name;
    if (c.dups_file) {
      EXPECT_EQ(c.in_dup, !t.Get("JAN90.DUP").empty()) << c.name;
    }
  }
}

// Each ends as kNone in its own way: .XYZ is not found, DIF. is found at offset 1, where no format
// starts, .dif fails because the search heeds case, and the empty one returns before the search.
TEST(WriteRecordTest, ExtensionOutsideTheListWritesNothing) {
  for (const char* ext : {".XYZ", "DIF.", ".dif", ""}) {
    OutputRun t;
    t.OpenFiles(".TMP");
    WritableSettings(t.run).opts.output_ext = ext;
    SetExample(t);
    t.Write();
    EXPECT_EQ("", t.Get("JAN90.TMP")) << '"' << ext << '"';
    EXPECT_EQ(0, t.run.counters.records_out) << '"' << ext << '"';
  }
}

// The values that once split, shifted or changed a cell on import: one
// field each, in DIF (its two lines) and in ASC with the default and with
// a semicolon-and-apostrophe setting.
TEST(WriteRecordTest, ValuesThatImportersMisreadAreWrittenWhole) {
  // ASC doubles only the quote character in force: O'NEIL gains an apostrophe just under the
  // apostrophe setting, where 12' becomes '12''', that is opening quote, 12, doubled quote,
  // closing quote. DIF doubles none. A numeric field whose value is no number, such as 12-400, is
  // quoted as text.
  struct Case {
    char type;
    const char* value;
    const char* dif_type;  // the DIF cell's first line
    const char* dif_value;
    const char* asc;       // separator ',', quote '"'
    const char* asc_semi;  // separator ';', quote '\''
  } kCases[] = {
      {'M', "Crescent \"City\" Plumbing", "1,0", "\"Crescent \"City\" Plumbing\"",
       "\"Crescent \"\"City\"\" Plumbing\"", "'Crescent \"City\" Plumbing'"},
      {'U', "O'NEIL, JR", "1,0", "\"O'NEIL, JR\"", "\"O'NEIL, JR\"", "'O''NEIL, JR'"},
      {'N', "12,400.00", "0,12400.00", "V", "12400.00", "12400.00"},
      {'N', "-1,000", "0,-1000", "V", "-1000", "-1000"},
      {'N', "N/A", "1,0", "\"N/A\"", "\"N/A\"", "'N/A'"},
      {'N', "12-400", "1,0", "\"12-400\"", "\"12-400\"", "'12-400'"},
      {'N', "1;5", "1,0", "\"1;5\"", "\"1;5\"", "'1;5'"},
      {'N', "5\"", "1,0", "\"5\"\"", "\"5\"\"\"", "'5\"'"},
      {'N', "12'", "1,0", "\"12'\"", "\"12'\"", "'12'''"},
      {'N', "02134", "0,02134", "V", "02134", "02134"},
      {'N', "10995.00", "0,10995.00", "V", "10995.00", "10995.00"},
      {'N', "", "1,0", "\"\"", "", ""},
      {'Z', "02134", "1,0", "\"02134\"", "\"02134\"", "'02134'"},
  };
  for (const Case& c : kCases) {
    OutputRun d;
    d.OpenFiles(".DIF");
    d.SetFields({{c.type, c.value}});
    d.Write();
    // A number sits on the cell's first line with V below it, so dif_type then carries the value,
    // as in 0,12400.00.
    EXPECT_EQ(CrLf({"-1,0", "BOT", c.dif_type, c.dif_value}), d.Get("JAN90.DIF")) << c.value;

    OutputRun a;
    a.OpenFiles(".ASC");
    a.SetFields({{'N', "1"}, {c.type, c.value}, {'N', "2"}});
    a.Write();
    EXPECT_EQ(CrLf({std::string("1,") + c.asc + ",2"}), a.Get("JAN90.ASC")) << c.value;

    OutputRun s;
    s.OpenFiles(".ASC");
    WritableSettings(s.run).opts.asc_separator = ';';
    WritableSettings(s.run).opts.quote = '\'';
    s.SetFields({{'N', "1"}, {c.type, c.value}, {'N', "2"}});
    s.Write();
    EXPECT_EQ(CrLf({std::string("1;") + c.asc_semi + ";2"}), s.Get("JAN90.ASC")) << c.value;
  }
}

// Neither format shapes numbers as DIF and ASC do, so 12,400.00 keeps its comma, and N/A and the
// inner quotes stand bare.
TEST(WriteRecordTest, MrgAndLtxKeepValuesAsTheyAre) {
  OutputRun m;
  m.OpenFiles(".MRG");
  m.SetFields({{'M', "A \"B\""}, {'N', "12,400.00"}, {'N', "N/A"}});
  m.Write();
  EXPECT_EQ(CrLf({"A \"B\"\\12,400.00\\N/A\\"}), m.Get("JAN90.MRG"));

  OutputRun l;
  l.OpenFiles(".LTX");
  l.SetFields({{'M', "A \"B\""}, {'N', "12,400.00"}, {'N', "N/A"}});
  l.Write();
  EXPECT_EQ(CrLf({"A \"B\"   12,400.00   N/A   "}), l.Get("JAN90.LTX"));
}

// In code page 437 byte 90 is E acute, C9 in Latin-1 and C3 89 in UTF-8; A5 is N tilde, D1 and C3
// 91. Quotes, comma and CR LF are ASCII and stay the same.
TEST(WriteRecordTest, CharsetConvertsWhatIsWritten) {
  struct Case {
    OutputCharset charset;
    const char* asc;
  } kCases[] = {
      {OutputCharset::kCp437, "\"ANDR\x90\",\"PI\xA5ON\""},
      {OutputCharset::kUtf8, "\"ANDR\xC3\x89\",\"PI\xC3\x91ON\""},
      {OutputCharset::kLatin1, "\"ANDR\xC9\",\"PI\xD1ON\""},
  };
  for (const Case& c : kCases) {
    OutputRun t;
    t.OpenFiles(".ASC");
    t.run.choices.charset = c.charset;
    t.SetFields({{'U', "ANDR\x90"}, {'U', "PI\xA5ON"}});
    t.Write();
    EXPECT_EQ(CrLf({c.asc}), t.Get("JAN90.ASC"));
  }
}

TEST(WriteRecordTest, AscUsesItsSeparatorAndQuoteCharacter) {
  OutputRun t;
  t.OpenFiles(".ASC");
  WritableSettings(t.run).opts.asc_separator = ';';
  WritableSettings(t.run).opts.quote = '\'';
  SetExample(t);
  t.Write();
  EXPECT_EQ(CrLf({"'SMITH';'';12"}), t.Get("JAN90.ASC"));
}

TEST(WriteRecordTest, TypeLettersDecideTextOrNumber) {
  OutputRun t;
  t.OpenFiles(".ASC");
  // The numeric fields need digits: a value that is no number would be quoted too and hide the
  // type. Lower-case u counts as numeric because the letters are matched by case.
  t.SetFields({{'D', "d"},
               {'H', "h"},
               {'L', "l"},
               {'M', "m"},
               {'S', "s"},
               {'T', "t"},
               {'U', "u"},
               {'Z', "z"},
               {'N', "1"},
               {'X', "2"},
               {' ', "3"},
               {'u', "4"}});
  t.Write();
  EXPECT_EQ(CrLf({"\"d\",\"h\",\"l\",\"m\",\"s\",\"t\",\"u\",\"z\",1,2,3,4"}), t.Get("JAN90.ASC"));
}

// Only the separator in force is replaced: A\B\C turns into A/B/C where the backslash separates
// and stays whole under ~ or ||.
TEST(WriteRecordTest, MrgSettingsShapeTheLine) {
  struct Case {
    const char* name;
    std::string separator, replacement;
    bool leading, blanks;
    std::string fill;
    std::string expected;
  } kCases[] = {
      {"default backslash replaced", "\\", "/", false, false, "\xB0", "A/B/C\\\\0\\"},
      {"leading separator", "~", "-", true, false, "\xB0", "~A\\B\\C~~0~"},
      {"two-character separator", "||", "|", false, true, "*", "A\\B\\C||*||0||"},
      {"fill text of several characters", "\\", "/", false, true, "NONE", "A/B/C\\NONE\\0\\"},
  };
  for (const Case& c : kCases) {
    OutputRun t;
    t.OpenFiles(".MRG");
    WritableSettings(t.run).opts.mrg_separator = c.separator;
    WritableSettings(t.run).opts.mrg_replacement = c.replacement;
    WritableSettings(t.run).opts.mrg_leading = c.leading;
    WritableSettings(t.run).opts.blanks = c.blanks;
    WritableSettings(t.run).opts.blank_fill = c.fill;
    t.SetFields({{'U', "A\\B\\C"}, {'U', ""}, {'N', "0"}});
    t.Write();
    EXPECT_EQ(CrLf({c.expected}), t.Get("JAN90.MRG")) << c.name;
  }
}

// An empty number is filled with 0, not with the blank fill text; without blanks only the
// separator is left.
TEST(WriteRecordTest, MrgEmptyNumericFieldIsFilledOnlyWithBlanks) {
  for (bool blanks : {false, true}) {
    OutputRun t;
    t.OpenFiles(".MRG");
    WritableSettings(t.run).opts.blanks = blanks;
    t.SetFields({{'N', ""}});
    t.Write();
    EXPECT_EQ(CrLf({blanks ? "0\\" : "\\"}), t.Get("JAN90.MRG")) << blanks;
  }
}

// A replacement can form a new separator with what follows: ||| becomes ||, then |. A single pass
// would stop at || and the line would be ||||.
TEST(WriteRecordTest, MrgSeparatorFromRepeatedPairsEnds) {
  OutputRun t;
  t.OpenFiles(".MRG");
  WritableSettings(t.run).opts.mrg_separator = "||";
  WritableSettings(t.run).opts.mrg_replacement = "|";
  t.SetFields({{'T', "|||"}});
  t.Write();
  EXPECT_EQ(CrLf({"|||"}), t.Get("JAN90.MRG"));  // the value "|" and the separator
}

TEST(WriteRecordTest, LtxFoldsBlanksAndAlwaysFills) {
  OutputRun t;
  t.OpenFiles(".LTX");
  // LTX fills without asking this flag: the empty number becomes 0 and the empty text becomes the
  // fill text.
  WritableSettings(t.run).opts.blanks = false;
  WritableSettings(t.run).opts.blank_fill = "-";
  t.SetFields({{'T', "MAIN   ST"}, {'N', ""}, {'U', ""}, {'N', "  7"}});
  t.Write();
  // The blanks before the 7 go: no value joins the gap.
  EXPECT_EQ(CrLf({"MAIN ST   0   -   7   "}), t.Get("JAN90.LTX"));
}

// DIF gathers a record's cells in a block sized for values of kMaxValue
// characters; a longer value, which no rule leaves, is still written whole
// and in its place.
TEST(WriteRecordTest, DifValueLongerThanAFieldIsWrittenWholeInOrder) {
  // A longer value makes WriteDifRecord write out its block, send the value by itself and start
  // the block anew; A before and B after would show a lost, repeated or misplaced part. The
  // lengths must stay above kMaxValue to reach this path.
  const std::string text(300, 'T'), number(200, '7');
  OutputRun t;
  t.OpenFiles(".DIF");
  t.SetFields({{'U', "A"}, {'T', text}, {'N', number}, {'U', "B"}});
  t.Write();
  EXPECT_EQ(CrLf({"-1,0", "BOT", "1,0", "\"A\"", "1,0", "\"" + text + "\"", "0," + number, "V",
                  "1,0", "\"B\""}),
            t.Get("JAN90.DIF"));
}

// The target is chosen anew for each record: 1 and 3 follow each other in the ordinary file, each
// with its own opening lines and nothing between, and 2 goes alone to the duplicates file.
TEST(WriteRecordTest, EveryRecordIsItsOwnTupleOrLine) {
  OutputRun t;
  t.OpenFiles(".DIF", true);
  t.SetFields({{'N', "1"}});
  t.Write();
  t.run.record.send_to_dups = true;
  t.run.record.values[1] = "2";
  t.Write();
  t.run.record.send_to_dups = false;
  t.run.record.values[1] = "3";
  t.Write();
  EXPECT_EQ(CrLf({"-1,0", "BOT", "0,1", "V", "-1,0", "BOT", "0,3", "V"}), t.Get("JAN90.DIF"));
  EXPECT_EQ(CrLf({"-1,0", "BOT", "0,2", "V"}), t.Get("JAN90.DUP"));
  EXPECT_EQ(2, t.run.counters.records_out);
  EXPECT_EQ(1, t.run.counters.dups_count);
}

TEST(FileRecordSinkTest, LinesPiecesAndClosedFiles) {
  OutputRun t;
  t.OpenFiles(".ASC");
  FileRecordSink out(t.run.files.out.get(), OutputCharset::kCp437);
  // No duplicates file was opened, so the slot is null and the sink drops what it is given.
  FileRecordSink dup(t.run.files.dup.get(), OutputCharset::kCp437);
  out.Piece("AB");
  out.Line("C");
  dup.Line("no duplicates file");
  EXPECT_EQ(CrLf({"ABC"}), t.Get("JAN90.ASC"));
  EXPECT_FALSE(t.There("JAN90.DUP"));
}

TEST(WriteRecordTest, FailingWriteEndsWithDiskWriteError) {
  OutputRun t;
  t.OpenFiles(".ASC");
  // The output refers to the slot, not to the writer in it, so the replaced writer takes the next
  // record.
  t.run.files.out = std::make_unique<TextWriter>(std::make_unique<FullDisk>(), "JAN90.ASC");
  t.SetFields({{'T', std::string(40, 'x')}});
  // The writer holds what it is given until its buffer is full; the first
  // write that reaches the disk ends the program.
  int code = OutputRun::EndCode([&] {
    // Each record is 44 bytes (40 letters, two quotes, CR LF), so the loop offers 4,400,000 bytes,
    // which has to exceed the writer's buffer.
    for (int i = 0; i < 100000; ++i) t.Write();
  });
  EXPECT_EQ(kDosDiskWrite, code);
  // A record is counted after its write, so the refused one is not; a count below the loop's limit
  // shows the run was cut short.
  EXPECT_LT(t.run.counters.records_out, 100000);
}

}  // namespace
}  // namespace ferrule
