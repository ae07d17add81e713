// The duplicate decision seen through the whole program: a ".DAT" report of
// one listing (no record rules), ASC output read back one record per line,
// the duplicates file, the used-records data file read back record by
// record, and the exception log read back byte for byte. A first run seeds
// the database; a later run presents the cases.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_cycle.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"
#include "support/whole_run.h"

namespace ferrule {
namespace {

using testing::LinesOf;
using testing::LogHead;
using testing::MainWindowRow;
using testing::ScreenAtQuestion;

using testing::HelpBlock;
using testing::HelpContents;

// One report line's fields; also one record as written.
struct Rec {
  std::string id, name, vin, deal, slsper, vehic;
};

// Where the fields sit in a report line: ID 1-20, last name 21-32, VIN
// 33-52, deal number 53-62, salesperson 63-66, vehicle mark 67-68.
constexpr int kIdWidth = 20, kNameWidth = 12, kVinWidth = 20, kDealWidth = 10, kSlsWidth = 4;

std::vector<HelpBlock> DatabaseFields() {
  return {{"@Cusid 1|1", 1, 1, kIdWidth, 'T'},  {"@Lname 2", 1, 21, kNameWidth, 'T'},
          {"@Vin# 3|2", 1, 33, kVinWidth, 'T'}, {"@Deal# 4|3", 1, 53, kDealWidth, 'T'},
          {"@SlsPer 5", 1, 63, kSlsWidth, 'T'}, {"@Vehic 6", 1, 67, 2, 'T'}};
}

std::string ReportLine(const Rec& r) {
  constexpr int kName = 1 + kIdWidth, kVin = kName + kNameWidth, kDeal = kVin + kVinWidth;
  constexpr int kSlsPer = kDeal + kDealWidth, kVehic = kSlsPer + kSlsWidth;
  return testing::ReportLine({{1, r.id},
                              {kName, r.name},
                              {kVin, r.vin},
                              {kDeal, r.deal},
                              {kSlsPer, r.slsper},
                              {kVehic, r.vehic}});
}

// The record as ASC writes it: every field is a text field.
std::string Asc(const Rec& r) {
  return testing::Asc({r.id, r.name, r.vin, r.deal, r.slsper, r.vehic});
}

// A record of the used-records data file, as the test expects it.
struct Stored {
  std::string from, id, vin, deal, name;
};

// The tag a record gets from the run of input `input_name`: its records-in
// number right-aligned in 4.
std::string From(const std::string& input_name, int n) {
  std::string number = std::to_string(n);
  return input_name + " Rec: " + std::string(4 - number.size(), ' ') + number;
}

Stored StoredOf(const std::string& input_name, int n, const Rec& r) {
  return {From(input_name, n), r.id, r.vin, r.deal, r.name};
}

// The 91 bytes of a stored record: 4 zero bytes, then each text as a length
// byte and its room, zero past its length; texts cut to their room.
std::string Bytes(const Stored& s) {
  std::string out(4, '\0');
  auto put = [&out](const std::string& text, size_t room) {
    std::string t = text.substr(0, room);
    out += static_cast<char>(t.size());
    out += t;
    out += std::string(room - t.size(), '\0');
  };
  put(s.from, 20);
  put(s.id, 14);
  put(s.vin, 20);
  put(s.deal, 8);
  put(s.name, 20);
  return out;
}

// One duplicate report: an empty line, the message and the log label, and
// the old record beside the new one.
std::string Report(std::string_view message, std::string_view label, const Stored& old_rec,
                   const Stored& new_rec) {
  std::string out = "\r\n" + std::string(message) + "....: " + std::string(label) + "\r\n";
  out += "      OLD Record" + std::string(32, ' ') + "New Record\r\n";
  const struct {
    const char* label;
    const std::string& old_value;
    const std::string& new_value;
  } rows[] = {{"From : ", old_rec.from, new_rec.from},
              {"ID   : ", old_rec.id, new_rec.id},
              {"VIN  : ", old_rec.vin, new_rec.vin},
              {"Deal : ", old_rec.deal, new_rec.deal},
              {"Name : ", old_rec.name, new_rec.name}};
  for (const auto& row : rows) {
    std::string old_value = row.old_value.substr(0, 34);
    old_value.resize(34, ' ');
    out += row.label + old_value + row.label + row.new_value + "\r\n";
  }
  return out;
}

// A directory holding the help file, the reports, the outputs and the
// database HAVEUSED, with a fresh scripted host for every run.
class Workspace {
 public:
  Workspace() {
    help.fields = DatabaseFields();
    help.use_index = "TRUE";
    help.index_count = 3;
    help.dups = "TRUE";
    help.dups_in_log = "TRUE";
    help.output_ext = ".ASC";
  }

  // Runs the program once on `base`.DAT holding `records`, answering yes on
  // both confirmation pages and then with `answers` (" run before?").
  int RunOn(const std::string& base, const std::vector<Rec>& records,
            const std::string& answers = "N") {
    WriteReport(base + ".DAT", records);
    return Start(base, answers);
  }

  void WriteReport(const std::string& name, const std::vector<Rec>& records) {
    std::string text;
    for (const Rec& r : records) text += ReportLine(r) + "\r\n";
    testing::WriteFile(dir.File(name), text);
  }

  // Runs the program once on the reports already written.
  int Start(const std::string& base, const std::string& answers) {
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    host = std::make_unique<ScriptedHost>(dir.path());
    host->keys = "YY" + answers;
    return RunCycle(*host, {base}, &message);
  }

  std::string File(const std::string& name) const { return testing::ReadFile(dir.File(name)); }
  bool There(const std::string& name) const { return testing::FileThere(dir.File(name)); }
  std::vector<std::string> Lines(const std::string& name) const { return LinesOf(File(name)); }

  // The data file's records after its header, 91 bytes each.
  std::vector<std::string> StoredRecords() const {
    const std::string bytes = File("HAVEUSED.DBT");
    std::vector<std::string> records;
    if (bytes == "<missing>") return records;
    for (size_t at = 91; at + 91 <= bytes.size(); at += 91) records.push_back(bytes.substr(at, 91));
    return records;
  }

  int Count(std::string_view question) const {
    int n = 0;
    for (const std::string& q : host->questions) n += q == question;
    return n;
  }

  testing::TempDir dir;
  HelpContents help;
  std::unique_ptr<ScriptedHost> host;
  std::string message;
};

class DuplicateRunTest : public ::testing::Test, protected Workspace {};

std::vector<std::string> AscLines(const std::vector<Rec>& records) {
  std::vector<std::string> lines;
  for (const Rec& r : records) lines.push_back(Asc(r));
  return lines;
}

// ---------------------------------------------------------------------------
// The first run: the database is created and every record stored.

TEST_F(DuplicateRunTest, FirstRunCreatesTheDatabaseAndStoresEveryRecord) {
  const std::vector<Rec> records = {{"C100", "SMITH", "1FABP40E", "D100", "S1", ""},
                                    {"C200", "JONES", "2GCEK19T", "D200", "S2", ""}};
  ASSERT_EQ(0, RunOn("SEED", records)) << message;

  // The notice row itself is taken by the question right after; the
  // lines of the further index files stay below it.
  const std::string screen = ScreenAtQuestion(*host, "SEED.DAT run before? (Y/N)");
  EXPECT_EQ("SEED.DAT run before? (Y/N)", MainWindowRow(screen, 10));
  EXPECT_EQ("Creating : HAVEUSED.IX2", MainWindowRow(screen, 11));
  EXPECT_EQ("Creating : HAVEUSED.IX3", MainWindowRow(screen, 12));
  for (const char* index : {"HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3"})
    EXPECT_TRUE(There(index)) << index;

  EXPECT_EQ(AscLines(records), Lines("SEED.ASC"));
  EXPECT_FALSE(There("SEED.DUP"));  // nothing went there
  EXPECT_FALSE(There("SEED.LOG"));  // nothing was reported
  const std::vector<std::string> stored = StoredRecords();
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(Bytes({"SEED Rec:    1", "C100", "1FABP40E", "D100", "SMITH"}), stored[0]);
  EXPECT_EQ(Bytes({"SEED Rec:    2", "C200", "2GCEK19T", "D200", "JONES"}), stored[1]);
  // The header: no free record (-1, 0), no root, the record size 91.
  const std::string header =
      std::string(4, '\xFF') + std::string(8, '\0') + "\x5B" + std::string(91 - 13, '\0');
  EXPECT_EQ(header, File("HAVEUSED.DBT").substr(0, 91));

  // Opened again, nothing is created.
  ASSERT_EQ(0, RunOn("NEXT", {{"C300", "BROWN", "3VWDX7AJ", "D300", "S3", ""}})) << message;
  const std::string again = ScreenAtQuestion(*host, "NEXT.DAT run before? (Y/N)");
  EXPECT_EQ("", MainWindowRow(again, 11));
  EXPECT_EQ("", MainWindowRow(again, 12));
  EXPECT_EQ(3u, StoredRecords().size());
}

// ---------------------------------------------------------------------------
// Every outcome of the decision, one record each, against a seeded database.

// The seed: each record is there for the case that names it.
std::vector<Rec> SeedRecords() {
  std::vector<Rec> seeds = {
      {"C100", "SMITH", "VIN100", "D100", "SP", ""},   // 1: already have
      {"C200", "JONES", "VIN200", "D200", "SP", ""},   // 2: VIN alone
      {"C300", "BROWN", "VIN300", "D300", "SP", ""},   // 3: deal alone
      {"C400", "GREEN", "VIN400", "D400", "SP", ""},   // 4: MultiCar, "M" free
      {"C500", "WHITE", "VIN500", "D500", "SP", ""},   // 5: MultiCar, "M" taken
      {"C500M", "WHITE", "VIN501", "D501", "SP", ""},  // 6: ... by this one
      {"C600", "BLACK", "VIN600", "D600", "SP", ""},   // 7: digit 1 free
      {"C700", "ADAMS", "VIN700", "D700", "SP", ""},   // 8: digits 1 and 2 taken
      {"C7001", "BAKER", "VIN701", "D701", "SP", ""},  // 9
      {"C7002", "CLARK", "VIN702", "D702", "SP", ""},  // 10
      {"C800", "EVANS", "VIN800", "D800", "SP", ""},   // 11: every digit taken
  };
  for (char d = '1'; d <= '9'; ++d) {  // 12-20
    const std::string n(1, d);
    seeds.push_back({"C800" + n, "EVANS" + n, "VIN80" + n, "D80" + n, "SP", ""});
  }
  const std::vector<Rec> rest = {
      {"C900", "HILL", "VIN900", "D900", "SP", ""},   // 21: VIN and deal
      {"C910", "KING", "VIN910", "D910", "SP", ""},   // 22: VIN and ID
      {"C920", "LEE", "VIN920", "D920", "SP", ""},    // 23: deal and ID
      {"C930", "MOORE", "VIN930", "D930", "SP", ""},  // 24: ID of the undecided
      {"C940", "NASH", "VIN940", "D940", "SP", ""},   // 25: VIN of the undecided
      {"C950", "OWEN", "VINX", "D950", "SP", ""},     // 26: VINX's first entry
      {"C960", "PAGE", "VINX", "D960", "SP", ""},     // 27: VINX's second entry
      {"C980", "TODD", "VIN980", "", "SP", ""},       // 28: no deal number
      {"C9801", "USHER", "VIN981", "", "SP", ""},     // 29: nor here
  };
  seeds.insert(seeds.end(), rest.begin(), rest.end());
  return seeds;
}

enum class Dest { kOutput, kDups, kNowhere };

struct OutcomeCase {
  const char* what;
  Rec in;
  Dest dest;
  Rec out;  // as written, and the new record of its report
  bool stored;
  const char* message;  // of its report; nullptr: none
  const char* label;    // the report's log label
  int old_seed;         // the seed record the report shows as OLD
  int signal_state;     // 8, 9, 10: the state's tones; 0 none
  const char* screen;   // label on the screen at its pause; nullptr: no pause
};

std::string ToneText(const std::vector<Tone>& tones) {
  std::string out;
  for (const Tone& t : tones) out += std::to_string(t.hz) + "/" + std::to_string(t.ms) + " ";
  return out;
}

TEST_F(DuplicateRunTest, EachOutcomeLandsStoresAndReportsAsDecided) {
  const std::vector<Rec> seeds = SeedRecords();
  ASSERT_EQ(0, RunOn("SEED", seeds)) << message;
  ASSERT_EQ(seeds.size(), StoredRecords().size());

  auto nw = [](const char* id, const char* name, const char* vin, const char* deal,
               const char* slsper = "NW",
               const char* vehic = "") { return Rec{id, name, vin, deal, slsper, vehic}; };
  const std::vector<OutcomeCase> cases = {
      {"no key found", nw("C990", "NEWMAN", "VIN990", "D990"), Dest::kOutput,
       nw("C990", "NEWMAN", "VIN990", "D990"), true, nullptr, "", 0, 0, nullptr},
      {"every key found", nw("C100", "SMITH", "VIN100", "D100"), Dest::kNowhere,
       nw("C100", "SMITH", "VIN100", "D100"), false, "WARNING Duplicate Entry!!", "Do Have", 1, 0,
       nullptr},
      // The VIN in small letters finds the one stored in capitals.
      {"VIN alone", nw("C201", "JONES", "vin200", "D201"), Dest::kOutput,
       nw("C201", "JONES", "vin200", "D201", "DV"), true,
       "WARNING Duplicate VIN NUMBER,(SlsPer=DV)", "Dup Vin", 2, 0, nullptr},
      {"deal alone", nw("C301", "BROWN", "VIN301", "D300"), Dest::kDups,
       nw("C301", "BROWN", "VIN301", "D300"), true,
       "WARNING Duplicate DEAL NUMBER, (New Rec in DUP File)", "Dup Deal", 3, 0, nullptr},
      {"MultiCar, M free", nw("C400", "GREEN", "VIN401", "D401"), Dest::kOutput,
       nw("C400M", "GREEN", "VIN401", "D401", "NW", "M"), true, "NOTE: MultiCar; ID NUMBER CHANGED",
       "Dup Id", 4, 0, nullptr},
      // Small letters: the changed ID keeps them, the lookup does not.
      {"MultiCar, M taken", nw("c500", "WHITE", "VIN502", "D502"), Dest::kDups,
       nw("c500M", "WHITE", "VIN502", "D502", "NW", "M"), false,
       "WARNING Duplicate MultiCar ID NUMBER, (New Rec in DUP File)", "Dup Id", 6, 0, nullptr},
      {"digit 1 free", nw("C600", "GRAY", "VIN601", "D601"), Dest::kOutput,
       nw("C6001", "GRAY", "VIN601", "D601"), true, "NOTE: ID NUMBER CHANGED", "Dup Id", 7, 0,
       nullptr},
      {"digits 1 and 2 taken", nw("C700", "DAVIS", "VIN703", "D703"), Dest::kOutput,
       nw("C7003", "DAVIS", "VIN703", "D703"), true, "NOTE: ID NUMBER CHANGED", "Dup Id", 10, 0,
       nullptr},
      {"every digit taken", nw("C800", "FOX", "VIN810", "D810"), Dest::kDups,
       nw("C800", "FOX", "VIN810", "D810"), true, "WARNING Duplicate ID NUMBER, ", "Dup Id", 20, 0,
       nullptr},
      {"VIN and deal", nw("C909", "HILL", "VIN900", "D900"), Dest::kDups,
       nw("C909", "HILL", "VIN900", "D900"), true,
       "WARNING Duplicate VIN & DEAL NUMBER, (in dups file)", "Vin Deal", 21, 8,
       "DUPLICATE VIN & DEAL"},
      {"VIN and ID", nw("C910", "KING", "VIN910", "D911"), Dest::kDups,
       nw("C910", "KING", "VIN910", "D911"), true,
       "WARNING Duplicate VIN & ID NUMBER, (in dups file)", "Vin ID", 22, 9, "DUPLICATE VIN & ID"},
      {"deal and ID", nw("C920", "LEE", "VIN921", "D920"), Dest::kDups,
       nw("C920", "LEE", "VIN921", "D920"), true,
       "WARNING Duplicate DEAL & ID NUMBER, (in dups file)", "Deal ID", 23, 10,
       "DUPLICATE DEAL & ID"},
      // ID and VIN of two records that no further entry joins; the report
      // shows the record of the ID.
      {"undecided", nw("C930", "MOORE", "VIN940", "D931"), Dest::kDups,
       nw("C930", "MOORE", "VIN940", "D931"), false,
       "WARNING WARNING WARNING WARNING Unable to decide ", "", 24, 0, "UNKNOWN...UNKNOWN..."},
      // The VIN's first entry is seed 26; its second leads to the ID's record.
      {"VIN and ID through the scan", nw("C960", "PAGE", "VINX", "D961"), Dest::kDups,
       nw("C960", "PAGE", "VINX", "D961"), true,
       "WARNING Duplicate VIN & ID NUMBER, (in dups file)", "Vin ID", 27, 9, "DUPLICATE VIN & ID"},
      // The ID rules meet candidate C9801, whose empty deal number equals
      // this one's: deal and ID, the candidate's record shown as OLD.
      {"deal and ID from the ID rules", nw("C980", "VANCE", "VIN982", ""), Dest::kDups,
       nw("C980", "VANCE", "VIN982", ""), true,
       "WARNING Duplicate DEAL & ID NUMBER, (in dups file)", "Deal ID", 29, 10,
       "DUPLICATE DEAL & ID"},
  };
  std::vector<Rec> input;
  for (const OutcomeCase& c : cases) input.push_back(c.in);
  ASSERT_EQ(0, RunOn("NEW", input)) << message;

  std::vector<Rec> output, dups;
  std::vector<std::string> stored_expected;
  std::string log = LogHead("NEW.LOG");
  std::vector<std::string> signals, pause_labels;
  const std::vector<std::string> stored = StoredRecords();
  for (size_t i = 0; i < cases.size(); ++i) {
    const OutcomeCase& c = cases[i];
    const Stored rec = StoredOf("NEW", static_cast<int>(i + 1), c.out);
    if (c.dest == Dest::kOutput) output.push_back(c.out);
    if (c.dest == Dest::kDups) dups.push_back(c.out);
    if (c.stored) {
      const size_t at = seeds.size() + stored_expected.size();
      stored_expected.push_back(Bytes(rec));
      if (at < stored.size()) {
        EXPECT_EQ(stored_expected.back(), stored[at]) << c.what;
      }
    }
    if (c.message) {
      const size_t s = static_cast<size_t>(c.old_seed - 1);
      log += Report(c.message, c.label, StoredOf("SEED", c.old_seed, seeds[s]), rec);
    }
    if (c.signal_state == 8) signals.push_back("100/300 700/50 100/100 ");
    if (c.signal_state == 9) signals.push_back("1000/100 500/50 100/100 ");
    if (c.signal_state == 10) signals.push_back("150/100 900/50 100/100 ");
    if (c.screen) pause_labels.push_back(c.screen);
  }
  EXPECT_EQ(seeds.size() + stored_expected.size(), stored.size());
  EXPECT_EQ(AscLines(output), Lines("NEW.ASC"));
  EXPECT_EQ(AscLines(dups), Lines("NEW.DUP"));
  EXPECT_EQ(log, File("NEW.LOG"));

  // The end: not every record went out, and the log is kept.
  signals.insert(signals.end(), 2, "500/200 3000/300 ");
  std::vector<std::string> sounded;
  for (const std::vector<Tone>& s : host->signals) sounded.push_back(ToneText(s));
  EXPECT_EQ(signals, sounded);

  // Every possible duplicate holds its decision on the screen 1.2 seconds.
  EXPECT_EQ(std::vector<int>(pause_labels.size(), 1200), host->pauses);
  const size_t first = host->questions.size();
  ASSERT_EQ(first + pause_labels.size(), host->snapshots.size());
  for (size_t k = 0; k < pause_labels.size(); ++k)
    EXPECT_EQ(pause_labels[k], MainWindowRow(host->snapshots[first + k], 5)) << "pause " << k + 1;
}

TEST_F(DuplicateRunTest, UndecidedRecordShowsBothFoundRecordsKeys) {
  ASSERT_EQ(0, RunOn("SEED", {{"C930", "MOORE", "VIN930", "D930", "SP", ""},
                              {"C940", "NASH", "VIN940", "D940", "SP", ""}}))
      << message;
  ASSERT_EQ(0, RunOn("NEW", {{"c930", "Moore", "VIN940", "D931", "NW", ""}})) << message;
  ASSERT_EQ(1u, host->pauses.size());
  const std::string& screen = host->snapshots.back();
  EXPECT_EQ("UNKNOWN...UNKNOWN...", MainWindowRow(screen, 5));
  // The record number shown is the last one found, the VIN's.
  EXPECT_EQ("Rec:    2  NEW Rec:    1", MainWindowRow(screen, 6));
  EXPECT_EQ("Rec:    2  C930", MainWindowRow(screen, 7));
  EXPECT_EQ("Rec:    2  VIN940", MainWindowRow(screen, 8));
  EXPECT_EQ("Rec:    2  D931", MainWindowRow(screen, 9));
  EXPECT_EQ("           Moore", MainWindowRow(screen, 10));
  EXPECT_EQ(2u, StoredRecords().size());
}

TEST_F(DuplicateRunTest, WithoutDuplicatesFilePossibleDuplicatesGoToTheOutput) {
  help.dups = "FALSE";
  const Rec seed{"C100", "SMITH", "VIN100", "D100", "S1", ""};
  ASSERT_EQ(0, RunOn("SEED", {seed})) << message;
  const std::vector<Rec> records = {
      {"C200", "JONES", "VIN200", "D100", "S2", ""},  // deal alone
      {"C100", "SMITH", "VIN300", "D300", "S3", ""},  // MultiCar, "M" free
      {"C101", "BROWN", "VIN100", "D100", "S4", ""},  // VIN and deal
  };
  ASSERT_EQ(0, RunOn("NEW", records)) << message;
  Rec multi = records[1];
  multi.id = "C100M";
  multi.vehic = "M";
  EXPECT_EQ(AscLines({records[0], multi, records[2]}), Lines("NEW.ASC"));
  EXPECT_FALSE(There("NEW.DUP"));
  EXPECT_EQ(4u, StoredRecords().size());
  // Every record went out: no closing summary takes the last label's row.
  EXPECT_EQ("DUPLICATE VIN & DEAL", MainWindowRow(ScreenText(host->screen()), 5));
}

// ---------------------------------------------------------------------------
// The same input again: the " run before?" answer and "Dups in Log".

TEST_F(DuplicateRunTest, SameInputAgainIsWrittenWhenRunBeforeAndDroppedOtherwise) {
  const std::vector<Rec> records = {{"C100", "SMITH", "VIN100", "D100", "S1", ""},
                                    {"C200", "JONES", "VIN200", "D200", "S2", ""},
                                    {"C300", "BROWN", "VIN300", "D300", "S3", ""}};
  struct Case {
    const char* answer;
    const char* dups_in_log;
    bool written;
    bool reported;
  };
  const Case cases[] = {
      {"Y", "TRUE", true, false},
      {"Y", "FALSE", true, false},
      {"N", "TRUE", false, true},
      {"N", "FALSE", false, false},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::string("run before ") + c.answer + ", Dups in Log " + c.dups_in_log;
    Workspace ws;
    ws.help.dups_in_log = c.dups_in_log;
    ASSERT_EQ(0, ws.RunOn("REP", records)) << ws.message;
    ASSERT_EQ(0, ws.RunOn("REP", records, c.answer)) << what << ": " << ws.message;

    EXPECT_EQ(1, ws.Count("REP.DAT run before? (Y/N)")) << what;
    EXPECT_EQ(c.written ? AscLines(records) : std::vector<std::string>{}, ws.Lines("REP.ASC"))
        << what;
    EXPECT_FALSE(ws.There("REP.DUP")) << what;
    EXPECT_EQ(3u, ws.StoredRecords().size()) << what;  // nothing stored again
    std::string log = LogHead("REP.LOG");
    for (int n = 1; n <= 3; ++n) {
      const Stored rec = StoredOf("REP", n, records[static_cast<size_t>(n - 1)]);
      log += Report("WARNING Duplicate Entry!!", "Do Have", rec, rec);
    }
    EXPECT_EQ(c.reported ? log : "<missing>", ws.File("REP.LOG")) << what;
    // Where no record went out, the closing summary takes the label's row.
    if (c.written) {
      EXPECT_EQ("Already Have", MainWindowRow(ScreenText(ws.host->screen()), 5)) << what;
    }
  }
}

// A record whose customer ID the first run changed (MultiCar, digit) is
// held under the new ID, so a re-run finds its ID on the record of the
// first car and its VIN and deal number on its own record. The re-run test
// compares the tag of the ID's record only, finds the first car's there,
// and keeps the record out as already held, with a report.
TEST_F(DuplicateRunTest, RunBeforeHoldsBackRecordsWhoseIdTheFirstRunChanged) {
  const std::vector<Rec> records = {{"C100", "SMITH", "VIN1", "D1", "S1", ""},
                                    {"C100", "SMITH", "VIN2", "D2", "S2", ""},
                                    {"C100", "JONES", "VIN3", "D3", "S3", ""}};
  ASSERT_EQ(0, RunOn("REP", records)) << message;
  ASSERT_EQ(3u, Lines("REP.ASC").size());  // C100, C100M, C1001
  ASSERT_EQ(0, RunOn("REP", records, "Y")) << message;
  EXPECT_EQ(AscLines({records[0]}), Lines("REP.ASC"));
  EXPECT_EQ(3u, StoredRecords().size());
  const std::string log = File("REP.LOG");
  size_t reports = 0;
  for (size_t at = 0; (at = log.find("WARNING Duplicate Entry!!", at)) != std::string::npos; ++at)
    ++reports;
  EXPECT_EQ(2u, reports);
}

TEST_F(DuplicateRunTest, SeveralInputFilesAskNothingAndCountAsNotRunBefore) {
  help.keys = {{"Key 1", 1, 1, 4, 'T'}, {"Key 2", 2, 1, 4, 'T'}};
  const std::vector<Rec> records = {{"C100", "SMITH", "VIN100", "D100", "S1", ""}};
  WriteReport("REP.1", records);
  WriteReport("REP.2", records);
  ASSERT_EQ(0, Start("REP", "")) << message;
  EXPECT_EQ(AscLines(records), Lines("REP.ASC"));
  ASSERT_EQ(0, Start("REP", "")) << message;
  EXPECT_EQ(2u, host->questions.size());  // the two confirmation pages only
  EXPECT_FALSE(There("REP.ASC"));
  EXPECT_EQ(1u, StoredRecords().size());
  const Stored rec = StoredOf("REP", 1, records[0]);
  EXPECT_EQ(LogHead("REP.LOG") + Report("WARNING Duplicate Entry!!", "Do Have", rec, rec),
            File("REP.LOG"));
}

// ---------------------------------------------------------------------------
// Keys that cannot be looked up, and fewer keys.

TEST_F(DuplicateRunTest, BlankKeysAreNeverLookedUp) {
  const std::vector<Rec> records = {
      {"", "ADAMS", "", "", "S1", ""},         // every key blank: already have
      {"A", "BAKER", "B", "C", "S1", ""},      // one character is blank too
      {"X", "CLARK", "VIN100", "", "S1", ""},  // one key to look up: new
      {"X", "DAVIS", "VIN200", "", "S1", ""},  // the blank ID "X" again: new
  };
  ASSERT_EQ(0, RunOn("NEW", records)) << message;
  EXPECT_EQ(AscLines({records[2], records[3]}), Lines("NEW.ASC"));
  EXPECT_FALSE(There("NEW.DUP"));
  const std::vector<std::string> stored = StoredRecords();
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(Bytes(StoredOf("NEW", 3, records[2])), stored[0]);
  EXPECT_EQ(Bytes(StoredOf("NEW", 4, records[3])), stored[1]);
  // No key was found, so the old record is empty.
  EXPECT_EQ(LogHead("NEW.LOG") +
                Report("WARNING Duplicate Entry!!", "Do Have", {}, StoredOf("NEW", 1, records[0])) +
                Report("WARNING Duplicate Entry!!", "Do Have", {}, StoredOf("NEW", 2, records[1])),
            File("NEW.LOG"));
}

TEST_F(DuplicateRunTest, IndexCountZeroTakesEveryRecordAsHeld) {
  help.index_count = 0;
  const std::vector<Rec> records = {{"C100", "SMITH", "VIN100", "D100", "S1", ""},
                                    {"C200", "JONES", "VIN200", "D200", "S2", ""}};
  ASSERT_EQ(0, RunOn("NEW", records)) << message;
  EXPECT_EQ("", MainWindowRow(ScreenAtQuestion(*host, "NEW.DAT run before? (Y/N)"), 11));
  EXPECT_EQ(91u, File("HAVEUSED.DBT").size());  // the header alone
  EXPECT_FALSE(There("HAVEUSED.IX1"));
  EXPECT_FALSE(There("NEW.ASC"));
  EXPECT_FALSE(There("NEW.DUP"));
  EXPECT_EQ(LogHead("NEW.LOG") +
                Report("WARNING Duplicate Entry!!", "Do Have", {}, StoredOf("NEW", 1, records[0])) +
                Report("WARNING Duplicate Entry!!", "Do Have", {}, StoredOf("NEW", 2, records[1])),
            File("NEW.LOG"));
}

TEST_F(DuplicateRunTest, IndexCountOneDecidesByTheCustomerIdAlone) {
  help.index_count = 1;
  const Rec seed{"C100", "SMITH", "VIN100", "D100", "S1", ""};
  ASSERT_EQ(0, RunOn("SEED", {seed})) << message;
  EXPECT_TRUE(There("HAVEUSED.IX1"));
  EXPECT_FALSE(There("HAVEUSED.IX2"));

  const std::vector<Rec> records = {
      {"C100", "JONES", "VIN200", "D200", "S2", ""},  // the ID known: already have
      {"C300", "BROWN", "VIN100", "D100", "S3", ""},  // VIN and deal are not keys
  };
  ASSERT_EQ(0, RunOn("NEW", records)) << message;
  EXPECT_EQ(AscLines({records[1]}), Lines("NEW.ASC"));
  EXPECT_FALSE(There("NEW.DUP"));
  const std::vector<std::string> stored = StoredRecords();
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(Bytes(StoredOf("NEW", 2, records[1])), stored[1]);
  EXPECT_EQ(LogHead("NEW.LOG") + Report("WARNING Duplicate Entry!!", "Do Have",
                                        StoredOf("SEED", 1, seed), StoredOf("NEW", 1, records[0])),
            File("NEW.LOG"));
}

// ---------------------------------------------------------------------------
// Long customer IDs and deal numbers: stored, indexed and looked up as their
// first 14 and 8 characters.

TEST_F(DuplicateRunTest, LongIdAndDealAreFoundAgain) {
  const Rec rec{"ABCDEFGHIJKLMNOPQR", "SMITH", "VIN100", "DEAL123456", "S1", ""};
  ASSERT_EQ(0, RunOn("REP", {rec})) << message;
  EXPECT_EQ(AscLines({rec}), Lines("REP.ASC"));  // written as the field holds it
  std::vector<std::string> stored = StoredRecords();
  ASSERT_EQ(1u, stored.size());
  const Stored cut{"REP Rec:    1", "ABCDEFGHIJKLMN", "VIN100", "DEAL1234", "SMITH"};
  EXPECT_EQ(Bytes(cut), stored[0]);

  // Run before: the record is known and written as before.
  ASSERT_EQ(0, RunOn("REP", {rec}, "Y")) << message;
  EXPECT_EQ(AscLines({rec}), Lines("REP.ASC"));
  EXPECT_EQ(1u, StoredRecords().size());
  EXPECT_FALSE(There("REP.LOG"));

  // From another input: held already.
  ASSERT_EQ(0, RunOn("NEW", {rec})) << message;
  EXPECT_FALSE(There("NEW.ASC"));
  EXPECT_EQ(1u, StoredRecords().size());
  EXPECT_EQ(LogHead("NEW.LOG") +
                Report("WARNING Duplicate Entry!!", "Do Have", cut,
                       {"NEW Rec:    1", "ABCDEFGHIJKLMN", "VIN100", "DEAL1234", "SMITH"}),
            File("NEW.LOG"));
}

TEST_F(DuplicateRunTest, FourteenCharacterIdCannotGrow) {
  const Rec seed{"ABCDEFGHIJKLMN", "SMITH", "VIN100", "D100", "S1", ""};
  ASSERT_EQ(0, RunOn("SEED", {seed})) << message;
  const Stored old = StoredOf("SEED", 1, seed);

  const std::vector<Rec> records = {
      // MultiCar: the "M" falls beyond the 14 characters, so the candidate
      // is the ID itself, found at once.
      {"ABCDEFGHIJKLMN", "SMITH", "VIN200", "D200", "S2", ""},
      // Every digit candidate is the ID itself as well: none is free.
      {"ABCDEFGHIJKLMN", "JONES", "VIN300", "D300", "S3", ""},
      // In small letters it is looked up in capitals, and found.
      {"abcdefghijklmn", "SMITH", "VIN400", "D400", "S4", ""},
  };
  ASSERT_EQ(0, RunOn("NEW", records)) << message;
  Rec multi0 = records[0], multi2 = records[2];
  multi0.vehic = multi2.vehic = "M";
  EXPECT_EQ(AscLines({multi0, records[1], multi2}), Lines("NEW.DUP"));
  EXPECT_FALSE(There("NEW.ASC"));
  const std::vector<std::string> stored = StoredRecords();
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(Bytes(StoredOf("NEW", 2, records[1])), stored[1]);  // under the same ID
  EXPECT_EQ(
      LogHead("NEW.LOG") +
          Report("WARNING Duplicate MultiCar ID NUMBER, (New Rec in DUP File)", "Dup Id", old,
                 StoredOf("NEW", 1, records[0])) +
          Report("WARNING Duplicate ID NUMBER, ", "Dup Id", old, StoredOf("NEW", 2, records[1])) +
          Report("WARNING Duplicate MultiCar ID NUMBER, (New Rec in DUP File)", "Dup Id", old,
                 StoredOf("NEW", 3, records[2])),
      File("NEW.LOG"));
}

}  // namespace
}  // namespace ferrule
