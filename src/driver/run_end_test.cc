// Every way a run ends leaves its files finished: a whole run in-process on
// a small report with the used-records database and the duplicates file on,
// ended by the user's confirmed abort, a fatal box, a signal or a full disk,
// and its files read back byte for byte.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "driver/run_cycle.h"
#include "dupdb/store/integrity_check.h"
#include "support/forwarding_platform.h"
#include "support/full_disk.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"
#include "support/whole_run.h"
#ifdef FERRULE_WORKBOOK
#include "support/workbook_reader.h"
#endif

namespace ferrule {
namespace {

using testing::CrLf;
using testing::HelpContents;
using testing::LogHead;

constexpr int kEscape = 27;

// One report line: ID 1-6, last name 7-16, VIN 17-26, deal number 27-32.
struct Rec {
  std::string id, name, vin, deal;
};

// Six records; the third repeats the first one's deal number, so the
// duplicate check sends it to the duplicates file.
const std::vector<Rec> kRecords = {
    {"C1", "SMITH", "VIN1", "D1"}, {"C2", "JONES", "VIN2", "D2"}, {"C3", "BROWN", "VIN3", "D1"},
    {"C4", "GREEN", "VIN4", "D4"}, {"C5", "WHITE", "VIN5", "D5"}, {"C6", "BLACK", "VIN6", "D6"},
};

std::string DifHeader(const std::string& tuples) {
  std::string count = tuples + std::string(4 - tuples.size(), ' ');
  return CrLf({"TABLE", "0,1", "\"\"", "VECTORS", "0,4   ", "\"\"", "TUPLES", "0," + count, "\"\"",
               "DATA", "0,0", "\"\""});
}

std::string Tuple(const Rec& r) {
  return CrLf({"-1,0", "BOT", "1,0", "\"" + r.id + "\"", "1,0", "\"" + r.name + "\"", "1,0",
               "\"" + r.vin + "\"", "1,0", "\"" + r.deal + "\""});
}

// A finished DIF file holding `records`: the header with their count, one
// tuple each, the trailer.
std::string FinishedDif(const std::vector<Rec>& records) {
  std::string text = DifHeader(std::to_string(records.size()));
  for (const Rec& r : records) text += Tuple(r);
  return text + CrLf({"-1,0", "EOD"});
}

// A folder with the report REP.DAT, the help file and the database
// HAVEUSED; the host answers yes on both confirmation pages and no to
// " run before?".
struct Workspace {
  Workspace() : host(dir.path()) {
    help.fields = {{"@Cusid 1|1", 1, 1, 6, 'T'},
                   {"@Lname 2", 1, 7, 10, 'T'},
                   {"@Vin# 3|2", 1, 17, 10, 'T'},
                   {"@Deal# 4|3", 1, 27, 6, 'T'}};
    help.use_index = "TRUE";
    help.index_count = 3;
    help.dups = "TRUE";
    std::string report;
    for (const Rec& r : kRecords)
      report += testing::ReportLine({{1, r.id}, {7, r.name}, {17, r.vin}, {27, r.deal}}) + "\r\n";
    testing::WriteFile(dir.File("REP.DAT"), report);
    host.keys = "YYN";
  }

  int RunProgram(Platform& on) {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    return RunCycle(on, {"REP"}, &message);
  }
  int RunProgram() { return RunProgram(host); }

  std::string File(const char* name) const { return testing::ReadFile(dir.File(name)); }

  // The database passes the integrity check and holds `records` records.
  void ExpectDatabaseSound(size_t records, const char* what = "") {
    std::string report;
    EXPECT_EQ(CheckResult::kSound, CheckDatabase(host, "HAVEUSED", &report)) << what << "\n"
                                                                             << report;
    EXPECT_EQ(91 * (records + 1), File("HAVEUSED.DBT").size()) << what;
  }

  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  HelpContents help;
  std::string message;
};

class RunEndTest : public ::testing::Test, protected Workspace {};

// The normal end, for comparison: every record written, the duplicate in
// the duplicates file, both counts corrected and the log line for it.
TEST_F(RunEndTest, NormalEndFinishesEverything) {
  EXPECT_EQ(0, RunProgram()) << message;
  EXPECT_EQ(FinishedDif({kRecords[0], kRecords[1], kRecords[3], kRecords[4], kRecords[5]}),
            File("REP.DIF"));
  EXPECT_EQ(FinishedDif({kRecords[2]}), File("REP.DUP"));
  ExpectDatabaseSound(6);
}

// Ended after record 4 (the 4th poll of the keyboard comes after it): the
// output holds records 1, 2 and 4, the duplicates file record 3, each with
// its trailer and its true count; the log is closed with what it held; the
// database is closed cleanly.
TEST_F(RunEndTest, EveryEarlyEndFinishesTheFilesForWhatTheyHold) {
  struct Case {
    const char* what;
    int code;
    const char* message;
  } kCases[] = {
      {"confirmed abort", 4, "ferrule: REP: ended by the user at record 4 (exit 4)"},
      {"SIGTERM", 128 + SIGTERM, "ferrule: ended by SIGTERM after record 4 (exit 143)"},
      {"SIGHUP", 128 + SIGHUP, "ferrule: ended by SIGHUP after record 4 (exit 129)"},
      {"SIGINT", 128 + SIGINT, "ferrule: ended by SIGINT after record 4 (exit 130)"},
  };
  // Records 5 and 6 log nothing, so the log is the whole run's log.
  Workspace whole;
  ASSERT_EQ(0, whole.RunProgram()) << whole.message;
  const std::string log = whole.File("REP.LOG");
  ASSERT_NE(std::string::npos, log.find("Dup Deal"));
  for (const Case& c : kCases) {
    Workspace w;
    if (c.code < 128) {
      w.host.typed_at_poll = {{4, kEscape}};
      w.host.keys += "Y";  // "Are You Sure!!"
    } else {
      w.host.signal_at_poll = {{4, c.code - 128}};
    }
    EXPECT_EQ(c.code, w.RunProgram()) << c.what;
    EXPECT_EQ(c.message, w.message) << c.what;
    EXPECT_EQ(FinishedDif({kRecords[0], kRecords[1], kRecords[3]}), w.File("REP.DIF")) << c.what;
    EXPECT_EQ(FinishedDif({kRecords[2]}), w.File("REP.DUP")) << c.what;
    EXPECT_EQ(log, w.File("REP.LOG")) << c.what;
    w.ExpectDatabaseSound(4, c.what);
    // After a signal no question is put: neither "Go Again?" nor the
    // printer's.
    if (c.code > 128) {
      EXPECT_EQ(3u, w.host.questions.size()) << c.what;
    }
  }
}

#ifdef FERRULE_WORKBOOK
// The workbook after an early end opens with the records written: records
// 1, 2 and 4 on "Records", record 3 on "Duplicates", and no scratch file.
TEST_F(RunEndTest, EarlyEndsFinishTheWorkbookForWhatItHolds) {
  for (bool by_signal : {false, true}) {
    SCOPED_TRACE(by_signal ? "SIGTERM" : "confirmed abort");
    Workspace w;
    w.help.output_ext = ".XLSX";
    if (by_signal) {
      w.host.signal_at_poll = {{4, SIGTERM}};
    } else {
      w.host.typed_at_poll = {{4, kEscape}};
      w.host.keys += "Y";  // "Are You Sure!!"
    }
    EXPECT_NE(0, w.RunProgram());
    std::string errors;
    auto sheets = testing::ReadWorkbook(w.dir.File("REP.xlsx"), &errors);
    EXPECT_EQ("", errors);
    ASSERT_EQ(2u, sheets.size());
    auto ids = [](const testing::SheetDump& sheet) {
      std::vector<std::string> found;
      for (const std::string& cell : sheet.cells)
        if (cell.starts_with("A")) found.push_back(cell.substr(cell.rfind(' ') + 1));
      return found;
    };
    EXPECT_EQ((std::vector<std::string>{"Cusid", "C1", "C2", "C4"}), ids(sheets[0]));
    EXPECT_EQ((std::vector<std::string>{"Cusid", "C3"}), ids(sheets[1]));
    EXPECT_FALSE(testing::FileThere(w.dir.File("REP.xlsx~")));
    EXPECT_FALSE(testing::FileThere(w.dir.File("REP.DUP")));
  }
}
#endif

// A signal while the program waits for a key ends the wait and the run;
// nothing was opened yet but the database, which is closed.
TEST_F(RunEndTest, SignalDuringAKeyWaitEndsTheRunThere) {
  host.signal_at_wait = {{3, SIGTERM}};  // " run before?"
  EXPECT_EQ(128 + SIGTERM, RunProgram());
  EXPECT_EQ("ferrule: ended by SIGTERM (exit 143)", message);
  EXPECT_FALSE(testing::FileThere(dir.File("REP.DIF")));
  ExpectDatabaseSound(0);
}

// Delivers an end signal at the n-th screen refresh, which the count of the
// records and the record loop do once a line.
class SignalAtRefresh : public testing::ForwardingPlatform {
 public:
  SignalAtRefresh(ScriptedHost& inner, int n, int sig)
      : ForwardingPlatform(inner), host_(inner), n_(n), sig_(sig) {}
  void Refresh() override {
    if (++refreshes_ == n_) host_.end_signal = sig_;
    host_.Refresh();
  }

 private:
  ScriptedHost& host_;
  int n_, sig_, refreshes_ = 0;
};

// A signal while the records are counted ends the run before the output
// files exist; the log holds its head, the database is closed.
TEST_F(RunEndTest, SignalWhileCountingEndsBeforeAnyOutput) {
  SignalAtRefresh on(host, 2, SIGHUP);
  EXPECT_EQ(128 + SIGHUP, RunProgram(on));
  EXPECT_EQ("ferrule: ended by SIGHUP (exit 129)", message);
  EXPECT_FALSE(testing::FileThere(dir.File("REP.DIF")));
  EXPECT_EQ(LogHead("REP.LOG"), File("REP.LOG"));
  ExpectDatabaseSound(0);
}

// A fatal box after the first record: two listings out of step at record 3.
TEST_F(RunEndTest, FatalBoxMidRunFinishesTheOutput) {
  help.keys = {{"Key 1", 0, 1, 2, 'T'}, {"Key 2", 0, 1, 2, 'T'}};
  help.use_index = "FALSE";
  help.dups = "FALSE";
  testing::WriteFile(dir.File("REP.1"), File("REP.DAT"));
  testing::WriteFile(dir.File("REP.2"), CrLf({"C1", "C2", "XX", "XX", "C4"}));
  host.keys = "YY";
  EXPECT_EQ(3, RunProgram());
  EXPECT_NE(std::string::npos, host.Row(20).find(" 3 Files OUT OF SYNC"));
  EXPECT_EQ(FinishedDif({kRecords[0], kRecords[1]}), File("REP.DIF"));
}

// The disk fills while the database's pages are written back at the close:
// the program ends with the write error, but the log, flushed before the
// close, holds every line the run wrote.
TEST_F(RunEndTest, DiskFullAtTheDatabaseCloseKeepsTheLog) {
  ASSERT_EQ(0, RunProgram()) << message;
  const std::string log = File("REP.LOG");
  ASSERT_NE(std::string::npos, log.find("REP.DUP Has Possible"));
  for (const char* f : {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3"})
    std::remove(dir.File(f).c_str());
  // Room for everything but the index pages of the close.
  ScriptedHost second(dir.path());
  second.keys = host.keys;
  testing::FullDisk counting(second, UINT64_MAX);
  ASSERT_EQ(0, RunProgram(counting)) << message;
  const uint64_t used = UINT64_MAX - counting.room();
  for (const char* f : {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3"})
    std::remove(dir.File(f).c_str());
  ScriptedHost third(dir.path());
  third.keys = host.keys + "Y";  // the store's error report waits for a key
  testing::FullDisk full(third, used - 1024);
  EXPECT_NE(0, RunProgram(full));
  EXPECT_EQ(log, File("REP.LOG"));
}

// The disk fills while records are written: the output keeps what reached
// the disk and gets nothing appended behind it; the log is closed.
TEST_F(RunEndTest, DiskFullWhileWritingRecordsAppendsNothingBehindTheTornRecord) {
  help.use_index = "FALSE";
  help.dups = "FALSE";
  host.keys = "YY";
  // Enough records to overflow the writer's buffer.
  std::string report;
  for (int i = 0; i < 3000; ++i) report += "C" + std::to_string(i) + "\r\n";
  testing::WriteFile(dir.File("REP.DAT"), report);
  testing::FullDisk full(host, 70000, ".DIF");
  EXPECT_EQ(101, RunProgram(full));
  EXPECT_NE(std::string::npos, message.find("writing REP.DIF: disk write error (I/O error 101)"))
      << message;
  const std::string dif = File("REP.DIF");
  EXPECT_EQ(std::string::npos, dif.find("EOD"));
  EXPECT_EQ(70000u, dif.size());  // all the disk took
  EXPECT_EQ(LogHead("REP.LOG"), File("REP.LOG"));
}

// A full disk at every point of a first run: the end is 101, the input
// and output error the README promises (never the store's 255), no empty
// duplicates file or error file is left, a data file is whole or not there,
// and the next run on a disk with room ends normally and loses nothing.
TEST_F(RunEndTest, FullDiskAtAnyPointEndsWith101AndLeavesNoEmptyFile) {
  ScriptedHost measure(dir.path());
  measure.keys = host.keys;
  testing::FullDisk counting(measure, UINT64_MAX);
  ASSERT_EQ(0, RunProgram(counting)) << message;
  const uint64_t used = UINT64_MAX - counting.room();
  const std::string report = File("REP.DAT");
  for (uint64_t room : {uint64_t{0}, uint64_t{50}, uint64_t{91}, uint64_t{200}, uint64_t{2000},
                        uint64_t{6000}, used / 2, used - 3000, used - 500, used - 1}) {
    SCOPED_TRACE(room);
    testing::TempDir fresh;
    testing::WriteFile(fresh.File("REP.DAT"), report);
    testing::WriteFile(fresh.File("ORRIS.INI"), testing::HelpFileText(help));
    ScriptedHost on(fresh.path());
    on.keys = host.keys + "YYYY";  // the store's error report waits for a key
    testing::FullDisk full(on, room);
    std::string line;
    const int code = RunCycle(full, {"REP"}, &line);
    EXPECT_TRUE(code == 0 || code == 101) << code << " " << line;
    for (const char* name : {"REP.DUP", "REP.DIF", "REP.LOG", "KSTORE.ERR", "HAVEUSED.DBT"}) {
      if (!testing::FileThere(fresh.File(name))) continue;
      EXPECT_NE(0u, testing::ReadFile(fresh.File(name)).size()) << name << ": " << line;
    }
    // Its header whole, or no data file at all; a torn record at its end
    // is behind the marker, and the next run cuts it.
    if (testing::FileThere(fresh.File("HAVEUSED.DBT"))) {
      EXPECT_LE(91u, testing::ReadFile(fresh.File("HAVEUSED.DBT")).size());
    }
    ScriptedHost again(fresh.path());
    again.keys = host.keys;
    testing::WriteFile(fresh.File("REP.DAT"), report);
    EXPECT_EQ(0, RunCycle(again, {"REP"}, &line)) << line;
    std::string check;
    EXPECT_EQ(CheckResult::kSound, CheckDatabase(again, "HAVEUSED", &check)) << check;
  }
}

}  // namespace
}  // namespace ferrule
