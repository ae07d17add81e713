// The record loop in batches against the loop of one record at a time:
// the same report run with one thread and with several gives the same
// files, byte for byte, the same screens, questions and pauses, and the
// same end, in every output format, with the database on and off, and for
// every kind of end in the middle of a batch.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/output_kinds.h"
#include "core/settings.h"
#include "driver/record_loop.h"
#include "driver/record_workers.h"
#include "driver/run_cycle.h"
#include "platform/forwarding_platform.h"
#include "platform/screen.h"
#include "support/full_disk.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::HelpContents;

// Several batches' worth (of 1024 records, 256 with the database on), the
// last one part full.
constexpr int kRecords = 2600;
constexpr int kThreads = 4;

// Two input files, the deal number at the head of each record line. File 1
// has the name, a date (every 97th one no date, which is logged), a zip,
// an amount with grouping commas and a note with quotes and the MRG
// separator, and is a grouped listing: a header naming the salesperson
// before every 100 records, a subtotal after them, a footer at the end;
// group 12's header has a character code page 437 lacks, which the reader
// logs as it reads ahead for record 1101. File 2 has the VIN (every 41st one
// a VIN seen before: a possible duplicate), a telephone number and a title
// code.
void WriteReport(const testing::TempDir& dir, int records, int missing_in_file_2) {
  std::string one, two;
  char line[160];
  for (int i = 1; i <= records; ++i) {
    if (i % 100 == 1) {
      std::snprintf(line, sizeof line, "GROUP S%02d%s\r\n", i / 100,
                    i == 1101 ? " \xE2\x82\xAC" : "");
      one += line;
    }
    std::snprintf(line, sizeof line, "%08d%-30s%-8s%-10s%-10s%-20s\r\n", i,
                  i % 3 ? "SMITH, JOHN A" : "ACME MOTORS", i % 97 ? "01/15/90" : "13/45/90",
                  i % 2 ? "12345" : "123456789", i % 5 ? "1,234.50" : "",
                  i % 7 ? "said \"hi\" | ok" : "plain");
    one += line;
    if (i % 100 == 0 || i == records) one += "** SUBTOTAL\r\n";
    if (i == missing_in_file_2) continue;
    std::snprintf(line, sizeof line, "%08dVIN%014d(555) 123-%04d%02d\r\n", i, i % 41 ? i : i / 2,
                  i % 10000, i % 10);
    two += line;
  }
  one += "END OF REPORT\r\n";
  testing::WriteFile(dir.File("REP.1"), one);
  testing::WriteFile(dir.File("REP.2"), two);
}

HelpContents Help(const std::string& output_ext, bool database) {
  HelpContents help;
  help.keys = {{"Key 1", 1, 1, 8, 'T'}, {"Key 2", 2, 1, 8, 'T'}};
  help.fields = {
      {"@Cusid 1|1", 1, 1, 8, 'T'},   {"@Fname 2", 1, 9, 30, 'M'}, {"@Lname 3", 0, 0, 0, 'T'},
      {"@Dear 4", 0, 0, 0, 'T'},      {"Date", 1, 39, 8, 'D'},     {"Zip", 1, 47, 10, 'Z'},
      {"Amount", 1, 57, 10, 'N'},     {"Note", 1, 67, 20, 'T'},    {"@Vin# 9|2", 2, 9, 17, 'U'},
      {"@HPhone 10", 2, 26, 14, 'H'}, {"@Titl 11", 2, 40, 2, 'T'}, {"@ODate 12", 0, 0, 0, 'T'},
      {"@SlsPer 13", 1, 7, 3, 'U'}};
  help.input_ext = ".TXT";
  help.rule_line =
      "FL/TI/FD/OD/\r\n[Line patterns]\r\nRecord 1: 1-8 digit\r\nHeader 1: 1 \"GROUP \"\r\n"
      "Clear 1: 1 \"**\"\r\nGroup: 13";
  help.output_ext = output_ext;
  if (output_ext == ".MRG" || output_ext == ".LTX") help.blanks = "TRUE";
  if (database) {
    help.use_index = "TRUE";
    help.index_count = 3;
    help.dups = "TRUE";
  }
  return help;
}

// The traces of a test's runs: the files of the directory after each run,
// the last run's end, and what the screen and the keyboard saw.
struct Outcome {
  std::map<std::string, std::string> files;
  int code = 0;
  std::string message;
  std::vector<std::string> snapshots, questions, error_lines;
  std::vector<int> pauses;
  std::string final_screen;
};

void ExpectSame(const Outcome& one, const Outcome& many) {
  EXPECT_EQ(one.code, many.code);
  EXPECT_EQ(one.message, many.message);
  ASSERT_EQ(one.files.size(), many.files.size());
  for (const auto& [name, bytes] : one.files) {
    // The close record holds the database files' places on the disk.
    if (name.ends_with(".CLS")) continue;
    ASSERT_TRUE(many.files.count(name)) << name;
    // Not EXPECT_EQ on the bytes: a difference would print megabytes.
    EXPECT_TRUE(bytes == many.files.at(name)) << name << " differs";
  }
  EXPECT_EQ(one.snapshots, many.snapshots);
  EXPECT_EQ(one.questions, many.questions);
  EXPECT_EQ(one.pauses, many.pauses);
  EXPECT_EQ(one.error_lines, many.error_lines);
  EXPECT_EQ(one.final_screen, many.final_screen);
}

// A host that shows its screen only at its waits, as a terminal host does
// whose output is no terminal: the lines that change every record are
// written no more often than the screen is seen.
class WaitsOnlyHost final : public ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  bool PaintDue() override { return false; }
};

// What a test varies: the help file, the report, the host around the run,
// and the runs made in one directory (a database's second run sees the
// first one's records).
struct RunSetup {
  HelpContents help;
  int records = kRecords;
  int missing_in_file_2 = 0;
  int runs = 1;
  // The keys of every run: each run's two pages, and a second run's "run
  // before?".
  std::string keys = "YY";
  std::function<void(ScriptedHost&)> script = [](ScriptedHost&) {};
  uint64_t output_room = 0;  // a disk this full under the output file; 0: room enough
  bool waits_only = false;   // the host shows the screen only at its waits
};

Outcome RunWith(const RunSetup& setup, int threads) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(setup.help));
  WriteReport(dir, setup.records, setup.missing_in_file_2);
  ScriptedHost host(dir.path());
  OutputChoices choices;
  choices.input_charset = OutputCharset::kUtf8;
  Outcome out;
  host.keys = setup.keys;
  setup.script(host);
  for (int i = 0; i < setup.runs; ++i) {
    testing::FullDisk disk(host, setup.output_room, setup.help.output_ext);
    WaitsOnlyHost waits_only(host);
    Platform& runs_on = setup.output_room > 0 ? static_cast<Platform&>(disk)
                        : setup.waits_only    ? static_cast<Platform&>(waits_only)
                                              : host;
    out.code = RunCycle(runs_on, {"REP"}, &out.message, choices, 0, threads);
    const std::string run = i == 0 ? "" : "run " + std::to_string(i + 1) + ": ";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      out.files[run + entry.path().filename().string()] = testing::ReadFile(entry.path().string());
  }
  out.snapshots = host.snapshots;
  out.questions = host.questions;
  out.error_lines = host.error_lines;
  out.pauses = host.pauses;
  out.final_screen = ScreenText(host.screen());
  return out;
}

std::vector<std::string> Formats() {
  std::vector<std::string> formats = {".DIF", ".ASC", ".MRG", ".LTX"};
  if (kWorkbookBuilt) formats.push_back(".XLS");
  return formats;
}

TEST(RecordBatchesTest, EveryFormatWritesTheSameFilesWithTheDatabaseOffAndOn) {
  for (const std::string& format : Formats()) {
    for (bool database : {false, true}) {
      SCOPED_TRACE(format + (database ? ", database on, two runs" : ", database off"));
      RunSetup setup{Help(format, database)};
      if (database) {
        setup.runs = 2;
        setup.keys = "YYYYN";
      }
      const Outcome one = RunWith(setup, 1);
      ASSERT_EQ(0, one.code) << one.message;
      // The first run wrote every record (the second, with the database,
      // holds them all back).
      const std::string output =
          "REP" + (IsWorkbookExt(format) ? std::string(kWorkbookSuffix) : format);
      ASSERT_TRUE(one.files.count(output));
      EXPECT_LT(kRecords * 10, one.files.at(output).size());
      ExpectSame(one, RunWith(setup, kThreads));
    }
  }
}

TEST(RecordBatchesTest, AnEndInTheMiddleOfABatchLeavesTheSameFiles) {
  struct EndCase {
    const char* name;
    int code;  // the end of both runs
    std::function<void(RunSetup&)> set;
  };
  // Record 700 lies in the middle of a batch, as does the record whose
  // text fills the output's buffer (256 KB, near record 1200), the first
  // write to the disk, which here has less room.
  const std::vector<EndCase> cases = {
      {"the files out of step at record 700", 188, [](RunSetup& s) { s.missing_in_file_2 = 700; }},
      {"the disk full under the output", 101, [](RunSetup& s) { s.output_room = 200000; }},
      {"Escape at record 700, ended", 188,
       [](RunSetup& s) {
         s.keys = "YYY";
         s.script = [](ScriptedHost& host) { host.typed_at_poll[700] = 27; };
       }},
      {"Escape at record 700, going on", 0,
       [](RunSetup& s) {
         s.keys = "YYN";
         s.script = [](ScriptedHost& host) { host.typed_at_poll[700] = 27; };
       }},
      {"a signal at record 700", 143,
       [](RunSetup& s) {
         s.script = [](ScriptedHost& host) { host.signal_at_poll[700] = SIGTERM; };
       }},
  };
  for (const EndCase& c : cases) {
    for (bool database : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (database ? ", database on" : ", database off"));
      RunSetup setup{Help(".DIF", database)};
      c.set(setup);
      const Outcome one = RunWith(setup, 1);
      EXPECT_EQ(c.code, one.code) << one.message;
      ExpectSame(one, RunWith(setup, kThreads));
    }
  }
}

// The progress line and the decision's rows written only when the screen
// is to be seen: every snapshot (the decision's pauses, the questions) and
// the screen the run ends on as when each record writes them.
TEST(RecordBatchesTest, AScreenSeenOnlyAtItsWaitsShowsWhatItShowedEveryRecord) {
  struct ScreenCase {
    const char* name;
    std::function<void(RunSetup&)> set;
  };
  const std::vector<ScreenCase> cases = {
      {"two runs", [](RunSetup& s) { s.runs = 2, s.keys = "YYYYN"; }},
      {"Escape at record 700, going on",
       [](RunSetup& s) {
         s.keys = "YYN";
         s.script = [](ScriptedHost& host) { host.typed_at_poll[700] = 27; };
       }},
      {"a signal at record 700",
       [](RunSetup& s) {
         s.script = [](ScriptedHost& host) { host.signal_at_poll[700] = SIGTERM; };
       }},
      {"the files out of step at record 700", [](RunSetup& s) { s.missing_in_file_2 = 700; }},
      // The amount as the deal number: most records share one, and a VIN
      // seen before with it is a possible duplicate that sounds and pauses.
      {"decisions that pause", [](RunSetup& s) { s.help.fields[6].name = "@Deal# 7|3"; }},
  };
  for (const ScreenCase& c : cases) {
    for (bool database : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (database ? ", database on" : ", database off"));
      RunSetup setup{Help(".DIF", database)};
      c.set(setup);
      const Outcome every = RunWith(setup, 1);
      setup.waits_only = true;
      if (database && std::string(c.name) == "decisions that pause") {
        ASSERT_LT(10u, every.pauses.size());
      }
      for (int threads : {1, kThreads}) ExpectSame(every, RunWith(setup, threads));
    }
  }
}

TEST(RecordBatchesTest, RunsOfABatchOrAboutOneEndAlike) {
  struct SizeCase {
    bool database;
    int records;
  };
  for (const SizeCase& c : std::vector<SizeCase>{
           {false, 0}, {false, 1}, {false, 1024}, {false, 1025}, {true, 256}, {true, 257}}) {
    SCOPED_TRACE(std::to_string(c.records) + (c.database ? " records, database on" : " records"));
    RunSetup setup{Help(".ASC", c.database)};
    setup.records = c.records;
    ExpectSame(RunWith(setup, 1), RunWith(setup, kThreads));
  }
}

// A role past the field count makes the records a chain: the first name
// the rule splits is what the record before left in field 9, so record 1
// finds none (a company) and record 2 finds record 1's "Company Name".
// Such records go one at a time whatever the threads.
TEST(RecordBatchesTest, RecordsInAChainSeeWhatTheOneBeforeLeft) {
  HelpContents help;
  help.fields = {{"Deal", 1, 1, 8, 'T'}, {"@Lname 2", 1, 9, 30, 'T'}, {"@Fname 9", 0, 0, 0, 'T'}};
  help.input_ext = ".TXT";
  help.output_ext = ".ASC";
  help.rule_line = "FL/";
  std::string report;
  for (int i = 1; i <= 3; ++i) report += "0000000" + std::to_string(i) + "SMITH, JOHN\r\n";
  std::map<int, std::string> outputs;
  for (int threads : {1, kThreads}) {
    testing::TempDir dir;
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    testing::WriteFile(dir.File("REP.TXT"), report);
    ScriptedHost host(dir.path());
    host.keys = "YY";
    std::string message;
    ASSERT_EQ(0, RunCycle(host, {"REP"}, &message, {}, 0, threads)) << message;
    outputs[threads] = testing::ReadFile(dir.File("REP.ASC"));
  }
  EXPECT_EQ(
      "\"00000001\",\"\",\"\"\r\n"
      "\"00000002\",\"Company Name\",\"\"\r\n"
      "\"00000003\",\"Company Name\",\"\"\r\n",
      outputs[1]);
  EXPECT_EQ(outputs[1], outputs[kThreads]);
}

TEST(RecordBatchesTest, RecordsStandAloneOnlyWhileNoRoleLiesPastTheFieldCount) {
  HelpSettings settings;
  settings.opts.field_count = 5;
  EXPECT_TRUE(RecordsStandAlone(settings));  // no roles at all
  settings.roles[kDear] = 5;
  settings.roles[kCusid] = 99;  // outside the table: takes no value
  EXPECT_TRUE(RecordsStandAlone(settings));
  settings.roles[kODate] = 6;  // kept from record to record
  EXPECT_FALSE(RecordsStandAlone(settings));
}

}  // namespace
TEST(RecordBatchesTest, DefaultThreadsAreOneACoreAndAFewAtMost) {
  for (const auto& [cores, threads] : {std::pair{0, 1}, {1, 1}, {2, 2}, {4, 4}, {15, 4}})
    EXPECT_EQ(threads, DefaultRecordThreads(cores)) << cores;
}

}  // namespace ferrule
