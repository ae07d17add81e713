// Every end that is not a normal end gives one line for standard error that
// names what failed, where, and the exit code; the screen shows what it
// always showed.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "driver/run_cycle.h"
#include "dupdb/store/store.h"
#include "platform/program_end.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::HelpContents;

// References to one case's locals, so a prepare step changes the very help contents and host that
// the test goes on to use. The files on disk are written after it has run.
struct EndSetup {
  testing::TempDir& dir;
  ScriptedHost& host;
  HelpContents& help;
  // The default has no page break, so a case that turns splitting on has to replace it, as Split
  // does.
  std::string report = CrLf({"smith     12"});
  bool write_report = true;
  // Replaces the help file's text after it is built.
  std::function<std::string(std::string)> edit_help;
};

// Any keys left empty or too few make the run end at its first unanswered question, so keys must
// reach as far as the failure that the case wants.
struct EndCase {
  const char* what;
  std::vector<std::string> args;
  const char* keys;
  std::function<void(EndSetup&)> prepare;
  int code;
  const char* line;  // the whole line, or its start when it ends in "..."
};

// Turns page breaking on and gives the report a form feed at the start of its second line, so an
// initial page break is found.
void Split(EndSetup& s) {
  s.help.brk = "TRUE";
  s.report = CrLf({"HEADING", "\fsmith     12"});
}

// The report was split by an earlier run into these numbered line files.
void AlreadySplit(EndSetup& s, const std::vector<std::string>& files) {
  // Breaking stays on but REP.DAT is not written, so the run has only the numbered files to read.
  // Numbering starts at 1: files[0] becomes REP.1 and files[1] becomes REP.2.
  s.help.brk = "TRUE";
  s.write_report = false;
  for (size_t k = 0; k < files.size(); ++k)
    testing::WriteFile(s.dir.File("REP." + std::to_string(k + 1)), files[k]);
}

const std::vector<EndCase>& Cases() {
  static const std::vector<EndCase> cases = {
      {"usage", {}, "", nullptr, 9, "ferrule: no InputBase given, usage shown (exit 9)"},
      {"help file missing",
       {"REP", "NONE"},
       "",
       nullptr,
       2,
       "ferrule: NONE.INI: File not found (exit 2)"},
      {"help-file number not a number",
       {"REP"},
       "",
       [](EndSetup& s) {
         s.edit_help = [](std::string t) { return "Title\r\nxx" + t.substr(t.find("\r\n1\r\n")); };
       },
       106,
       "ferrule: help file ORRIS.INI line 2: not a whole number: invalid numeric format "
       "(I/O error 106) (exit 106)"},
      {"column out of range",
       {"REP"},
       "",
       [](EndSetup& s) { s.help.fields[0].column = 300; },
       22,
       "ferrule: ORRIS.INI line 22: Column not 0 to 255 (exit 22)"},
      {"bad keyword number",
       {"REP"},
       "",
       [](EndSetup& s) { s.help.fields[0].name = "@Cusid x"; },
       20,
       "ferrule: ORRIS.INI line 20: Keyword Number format (exit 20)"},
      {"bad index key number",
       {"REP"},
       "",
       [](EndSetup& s) { s.help.fields[0].name = "@Cusid 1|x"; },
       20,
       "ferrule: ORRIS.INI line 20: Keyword IDX Number format: x (exit 20)"},
      {"too many fields",
       {"REP"},
       "",
       [](EndSetup& s) {
         // 61 is one over the limit of 60. The fields already there stay and copies of this one
         // fill up the rest.
         s.help.fields.resize(61, {"F", 1, 1, 1, 'T'});
       },
       11,
       "ferrule: ORRIS.INI line 2: more than 60 fields (exit 11)"},
      {"too many input files",
       {"REP"},
       "",
       [](EndSetup& s) {
         // One over the limit of 3, counted by the key entries in the help file.
         s.help.keys.resize(4, {"K", 0, 1, 0, 'T'});
       },
       11,
       "ferrule: ORRIS.INI line 3: more than 3 input files (exit 11)"},
      {"LTX without fill blanks",
       {"REP"},
       "",
       [](EndSetup& s) { s.help.output_ext = ".LTX"; },
       kAbnormalEndCode,
       "ferrule: ORRIS.INI line 12: fill blanks must be true for .LTX output (exit 255)"},
      {"first page refused",
       {"REP"},
       "N",
       nullptr,
       kAbnormalEndCode,
       "ferrule: ORRIS.INI: refused on the first confirmation page (exit 255)"},
      {"second page refused",
       {"REP"},
       "YN",
       nullptr,
       kAbnormalEndCode,
       "ferrule: ORRIS.INI: refused on the second confirmation page (exit 255)"},
      {"X in the file selection",
       {"*.DAT"},
       "X",
       nullptr,
       kAbnormalEndCode,
       "ferrule: *.DAT: file selection left with X (exit 255)"},
      {"input file missing",
       {"REP"},
       "YY",
       [](EndSetup& s) { s.write_report = false; },
       2,
       "ferrule: REP.DAT: File not found (exit 2)"},
      {"report missing and not split",
       {"REP"},
       "YYN",
       [](EndSetup& s) {
         // Split sets only the help file's break and the report text, so the report still has to
         // be held back separately. Neither REP.DAT nor REP.1 exists then.
         Split(s);
         s.write_report = false;
       },
       2,
       "ferrule: REP.DAT: does not exist, and not already split (exit 2)"},
      {"initial page break missing",
       {"REP"},
       "YY",
       [](EndSetup& s) {
         // Split must come first, because it sets the report too and would put the page break
         // back.
         Split(s);
         s.report = CrLf({"no page break"});
       },
       // The box's number is the last file test's, of REP.1 not found.
       2,
       "ferrule: REP.DAT: Initial PageBreak missing (exit 2)"},
      {"overwrite refused",
       {"REP"},
       "YYN",
       [](EndSetup& s) {
         // A REP.1 that is there before the run brings up the overwrite question, which the third
         // key, N, refuses.
         Split(s);
         testing::WriteFile(s.dir.File("REP.1"), "old");
       },
       kAbnormalEndCode,
       "ferrule: REP.1: already exists, overwrite refused (exit 255)"},
      {"input files out of step",
       {"REP"},
       "YYY",
       [](EndSetup& s) {
         // Two keys read two files, REP.1 with one line and REP.2 with two, so the first runs out
         // while the second still has a record.
         s.help.keys = {{"K1", 0, 1, 5, 'T'}, {"K2", 0, 1, 5, 'T'}};
         AlreadySplit(s, {CrLf({"AAAAA"}), CrLf({"BBBBB", "CCCCC"})});
       },
       1,
       "ferrule: REP.1 & .2: Files OUT OF SYNC at record 1 (exit 1)"},
      {"confirmed abort",
       {"REP"},
       "YYY",
       [](EndSetup& s) { s.host.typed_at_poll[1] = 27; },
       1,
       "ferrule: REP: ended by the user at record 1 (exit 1)"},
      {"no key left",
       {"REP"},
       "Y",
       nullptr,
       kNoKeyLeftCode,
       "ferrule: no key left for: Is This OK? (Y/N) (exit 254)"},
      {"database cannot be created",
       {"REP"},
       "YY",
       [](EndSetup& s) {
         // The directory NODIR is never made, so creating the data file fails on its path and not
         // on its contents.
         s.help.use_index = "TRUE";
         s.help.index_count = 1;
         s.help.db_path = "NODIR\\HAVEUSED";
       },
       99,
       "ferrule: cannot open or create NODIR\\HAVEUSED.DBT: path not found (exit 99)"},
      {"keyed store report",
       {"REP"},
       "YYx",
       [](EndSetup& s) {
         // Leaves a data file with 50-byte records, a size the run does not use, which the store
         // reports as error 1003. The added record makes the file long enough for a larger header
         // to be read. The third key, x, answers the report's key wait; without it ShowFault would
         // return the end for no key left.
         s.help.use_index = "TRUE";
         s.help.index_count = 1;
         Store store(s.host);
         DataFileHandle data;
         MakeDataFile(store, data, "HAVEUSED.DBT", 50);
         int32_t n = 0;
         AddRec(store, data, n, std::vector<uint8_t>(50));
         CloseDataFile(store, data);
       },
       kAbnormalEndCode,
       "ferrule: keyed store error 1003: ..."},
  };
  return cases;
}

TEST(EndLineTest, EveryAbnormalEndGivesOneLineWithWhatWhereAndExitCode) {
  for (const EndCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    ScriptedHost host(dir.path());
    HelpContents help;
    help.fields = {{"Name", 1, 1, 10, 'U'}, {"Amount", 1, 11, 5, 'N'}};
    // Directory, host and help contents are new for each case, so no file, key or changed field
    // carries over to the next one.
    EndSetup s{dir, host, help, CrLf({"smith     12"}), true, nullptr};
    // This has to run before the help text is built, since most cases change the contents that the
    // text is made from. The edit of the finished text can only follow afterwards.
    if (c.prepare) c.prepare(s);
    std::string text = testing::HelpFileText(help);
    if (s.edit_help) text = s.edit_help(text);
    testing::WriteFile(dir.File("ORRIS.INI"), text);
    if (s.write_report) testing::WriteFile(dir.File("REP.DAT"), s.report);
    host.keys = c.keys;

    std::string line;
    EXPECT_EQ(c.code, RunCycle(host, c.args, &line));
    std::string expected = c.line;
    // For "keyed store error 1003: ..." the dots are cut off, the line must start with what
    // remains, and it must still close with " (exit 255)". The text between is left open.
    if (expected.ends_with("...")) {
      expected.resize(expected.size() - 3);
      EXPECT_EQ(0u, line.find(expected)) << line;
      EXPECT_TRUE(line.ends_with(" (exit " + std::to_string(c.code) + ")")) << line;
    } else {
      EXPECT_EQ(expected, line);
    }
    EXPECT_EQ(std::string::npos, line.find('\n'));
  }
}

TEST(EndLineTest, NormalEndLeavesNoLine) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  HelpContents help;
  help.fields = {{"Name", 1, 1, 10, 'U'}};
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("REP.DAT"), CrLf({"smith"}));
  // One Y for each of the two confirmation pages; a normal run asks nothing more here.
  host.keys = "YY";
  std::string line;
  EXPECT_EQ(0, RunCycle(host, {"REP"}, &line));
  EXPECT_EQ("", line);
}

// The box's window starts at row 15 and holds six lines, so the title is on row 15 and the number
// with its text on row 20. The number is right-aligned in two columns, hence the blank before the
// 2.
TEST(EndLineTest, FatalBoxStillShowsItsOwnTexts) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  std::string line;
  EXPECT_EQ(2, RunCycle(host, {"REP", "NONE"}, &line));
  EXPECT_NE(std::string::npos, host.Row(15).find("IMPROPER FILE FORMAT"));
  EXPECT_NE(std::string::npos, host.Row(20).find(" 2 File not found"));
}

}  // namespace
}  // namespace ferrule
