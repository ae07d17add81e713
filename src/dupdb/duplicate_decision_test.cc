/*
 * Drives the duplicate decision with short sequences of records and checks what a user of the
 * program would notice: the label on the screen, where the record goes, what is stored, the report
 * in the log, changed fields, tones and pauses. Most tests process records through a DbRun, whose
 * database carries over from one record to the next, so the order of the Process calls decides
 * which keys are found. Record tags count the records processed, not those stored. One test calls
 * CheckDuplicate directly, with a log and notices of its own. The expected values are spelled out
 * as literals, so a change to a label, message, tone or pause in the decision shows up here.
 */
#include "dupdb/duplicate_decision.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/dupdb_test_fixture.h"

namespace ferrule {
namespace {

using testing::CrLf;

// The number is right-aligned to four characters, as in the tag the decision builds: Tag(2) is
// "REPORT Rec:    2".
std::string Tag(int n) { return "REPORT Rec: " + RightAligned(n, 4); }

// Flattens the signals to one string so that a mismatch is readable: a tone becomes "hz/ms " and a
// signal ends with ";". Two signals give two groups, and no signal gives an empty string.
std::string Signals(const ScriptedHost& host) {
  std::string out;
  for (const auto& signal : host.signals) {
    for (const Tone& t : signal) out += std::to_string(t.hz) + "/" + std::to_string(t.ms) + " ";
    out += ";";
  }
  return out;
}

// The stored record with number `n`.
UsedRecord StoredRecord(DbRun& t, int32_t n) {
  // Decodes the bytes held in the store, not the new_record left in memory, so the checks see what
  // was really written. The number must be that of a stored record.
  std::array<uint8_t, kUsedRecordSize> bytes{};
  GetRec(t.store, t.db.data, n, bytes);
  return UsedRecord::Decode(bytes);
}

// These are the texts Signals gives for exactly one signal, with a space before the ";" because a
// space follows the last tone too. A signal sounded twice would not match.
constexpr const char* kVinDealTones = "100/300 700/50 100/100 ;";
constexpr const char* kVinIdTones = "1000/100 500/50 100/100 ;";
constexpr const char* kDealIdTones = "150/100 900/50 100/100 ;";

// The rows of the outcomes, each after the records `before` were stored in
// the same run (record i of `before` has the tag i + 1).
TEST(DecideDuplicateTest, OutcomesFollowTheKeysFound) {
  // Mostly the first record stored, hence number 1 and Tag(1) as the old record in the expected
  // reports.
  const Rec kSmith{"AAA", "V1", "D1", "SMITH"};
  // AAA and then AAA1 to AAA9, so that no one-digit suffix is left for another AAA. The ten
  // records share no key (V1, V11 to V19), so they are stored as new, and the record under test
  // gets tag 11.
  std::vector<Rec> no_candidate_free{kSmith};
  for (int n = 1; n <= 9; ++n) {
    std::string k = std::to_string(n);
    no_candidate_free.push_back({"AAA" + k, "V1" + k, "D1" + k, "NAME" + k});
  }
  // The two "numbered candidate" rows use all three passes the decision allows: one key found
  // leads to the ID rules, these return a further state, and its handler ends the decision. In the
  // first, the blank deal numbers of AAA1 and the new record count as equal. In the second, one
  // found key and two blanks make up the three indexes, but SMITH is not JONES, so the ID rules
  // still run.
  struct Case {
    const char* name;
    std::vector<Rec> before;
    Rec rec;
    // Label of the final state, not of the states passed through on the way.
    const char* label;
    const char* target;
    const char* stored_id;  // nullptr: not stored
    // Empty when nothing may be logged; the run's log_used flag must then stay false as well.
    std::string report;
    // The field after the decision, which can change even when nothing is stored: a MultiCar ID
    // already taken leaves AAAM in the record.
    const char* cusid;
    const char* slsper;
    const char* vehic;
    const char* tones;
    // Also true for the undecided outcome, which sounds no signal but still pauses.
    bool pause;
  } kCases[] = {
      {"nothing known", {}, kSmith, "Do NOT Have", "output", "AAA", "", "AAA", "", "", "", false},
      {"VIN alone",
       {kSmith},
       {"BBB", "V1", "D2", "JONES"},
       "Dup Vin",
       "output",
       "BBB",
       ReportText("WARNING Duplicate VIN NUMBER,(SlsPer=DV)....: Dup Vin", kSmith, Tag(1),
                  {"BBB", "V1", "D2", "JONES"}, Tag(2)),
       "BBB",
       "DV",
       "",
       "",
       false},
      {"deal alone",
       {kSmith},
       {"BBB", "V2", "D1", "JONES"},
       "Dup Deal",
       "dups",
       "BBB",
       ReportText("WARNING Duplicate DEAL NUMBER, (New Rec in DUP File)....: Dup Deal", kSmith,
                  Tag(1), {"BBB", "V2", "D1", "JONES"}, Tag(2)),
       "BBB",
       "",
       "",
       "",
       false},
      {"ID alone, same name, MultiCar ID free",
       {kSmith},
       {"AAA", "V2", "D2", "SMITH"},
       "DUP ID",
       "output",
       "AAAM",
       ReportText("NOTE: MultiCar; ID NUMBER CHANGED....: Dup Id", kSmith, Tag(1),
                  {"AAAM", "V2", "D2", "SMITH"}, Tag(2)),
       "AAAM",
       "",
       "M",
       "",
       false},
      {"ID alone, same name, MultiCar ID taken",
       {kSmith, {"AAA", "V2", "D2", "SMITH"}},
       {"AAA", "V3", "D3", "SMITH"},
       "DUP ID",
       "dups",
       nullptr,
       ReportText("WARNING Duplicate MultiCar ID NUMBER, (New Rec in DUP File)....: Dup Id",
                  {"AAAM", "V2", "D2", "SMITH"}, Tag(2), {"AAAM", "V3", "D3", "SMITH"}, Tag(3)),
       "AAAM",
       "",
       "M",
       "",
       false},
      {"ID alone, other name, digit 1 free",
       {kSmith},
       {"AAA", "V2", "D2", "JONES"},
       "DUP ID",
       "output",
       "AAA1",
       ReportText("NOTE: ID NUMBER CHANGED....: Dup Id", kSmith, Tag(1),
                  {"AAA1", "V2", "D2", "JONES"}, Tag(2)),
       "AAA1",
       "",
       "",
       "",
       false},
      {"ID alone, digits 1 and 2 taken by others",
       {kSmith, {"AAA1", "V2", "D2", "BROWN"}, {"AAA2", "V3", "D3", "GREEN"}},
       {"AAA", "V4", "D4", "JONES"},
       "DUP ID",
       "output",
       "AAA3",
       ReportText("NOTE: ID NUMBER CHANGED....: Dup Id", {"AAA2", "V3", "D3", "GREEN"}, Tag(3),
                  {"AAA3", "V4", "D4", "JONES"}, Tag(4)),
       "AAA3",
       "",
       "",
       "",
       false},
      {"ID alone, no digit free",
       no_candidate_free,
       {"AAA", "VX", "DX", "JONES"},
       "DUP ID",
       "dups",
       "AAA",
       ReportText("WARNING Duplicate ID NUMBER, ....: Dup Id", {"AAA9", "V19", "D19", "NAME9"},
                  Tag(10), {"AAA", "VX", "DX", "JONES"}, Tag(11)),
       "AAA",
       "",
       "",
       "",
       false},
      {"VIN and deal on one record",
       {kSmith},
       {"BBB", "V1", "D1", "JONES"},
       "DUPLICATE VIN & DEAL",
       "dups",
       "BBB",
       ReportText("WARNING Duplicate VIN & DEAL NUMBER, (in dups file)....: Vin Deal", kSmith,
                  Tag(1), {"BBB", "V1", "D1", "JONES"}, Tag(2)),
       "BBB",
       "",
       "",
       kVinDealTones,
       true},
      {"VIN and ID on one record",
       {kSmith},
       {"AAA", "V1", "D2", "JONES"},
       "DUPLICATE VIN & ID",
       "dups",
       "AAA",
       ReportText("WARNING Duplicate VIN & ID NUMBER, (in dups file)....: Vin ID", kSmith, Tag(1),
                  {"AAA", "V1", "D2", "JONES"}, Tag(2)),
       "AAA",
       "",
       "",
       kVinIdTones,
       true},
      {"deal and ID on one record",
       {kSmith},
       {"AAA", "V2", "D1", "JONES"},
       "DUPLICATE DEAL & ID",
       "dups",
       "AAA",
       ReportText("WARNING Duplicate DEAL & ID NUMBER, (in dups file)....: Deal ID", kSmith, Tag(1),
                  {"AAA", "V2", "D1", "JONES"}, Tag(2)),
       "AAA",
       "",
       "",
       kDealIdTones,
       true},
      {"numbered candidate shares the deal number",
       {{"AAA", "V1", "", "SMITH"}, {"AAA1", "V2", "", "BROWN"}},
       {"AAA", "V3", "", "JONES"},
       "DUPLICATE DEAL & ID",
       "dups",
       "AAA",
       ReportText("WARNING Duplicate DEAL & ID NUMBER, (in dups file)....: Deal ID",
                  {"AAA1", "V2", "", "BROWN"}, Tag(2), {"AAA", "V3", "", "JONES"}, Tag(3)),
       "AAA",
       "",
       "",
       kDealIdTones,
       true},
      {"numbered candidate is this record",
       {{"AAA", "", "", "SMITH"}, {"AAA1", "", "", "BROWN"}},
       {"AAA", "", "", "JONES"},
       "Already Have",
       "nowhere",
       nullptr,
       ReportText("WARNING Duplicate Entry!!....: Do Have", {"AAA1", "", "", "BROWN"}, Tag(2),
                  {"AAA", "", "", "JONES"}, Tag(3)),
       "AAA",
       "",
       "",
       "",
       false},
      {"ID and VIN on records nothing connects",
       {kSmith, {"BBB", "V2", "D2", "JONES"}},
       {"AAA", "V2", "D3", "BROWN"},
       "UNKNOWN...UNKNOWN...",
       "dups",
       nullptr,
       ReportText("WARNING WARNING WARNING WARNING Unable to decide ....: ", kSmith, Tag(1),
                  {"AAA", "V2", "D3", "BROWN"}, Tag(3)),
       "AAA",
       "",
       "",
       "",
       true},
      {"a further entry of the VIN leads to the ID's record",
       {{"BBB", "V2", "D1", "JONES"}, {"AAA", "V2", "D2", "SMITH"}},
       {"AAA", "V2", "D3", "BROWN"},
       "DUPLICATE VIN & ID",
       "dups",
       "AAA",
       ReportText("WARNING Duplicate VIN & ID NUMBER, (in dups file)....: Vin ID",
                  {"AAA", "V2", "D2", "SMITH"}, Tag(2), {"AAA", "V2", "D3", "BROWN"}, Tag(3)),
       "AAA",
       "",
       "",
       kVinIdTones,
       true},
      {"a further entry of the ID leads to the VIN's record",
       {kSmith, {"AAA", "V2", "D1", "JONES"}},
       {"AAA", "V2", "D9", "KING"},
       "DUPLICATE VIN & ID",
       "dups",
       "AAA",
       ReportText("WARNING Duplicate VIN & ID NUMBER, (in dups file)....: Vin ID",
                  {"AAA", "V2", "D1", "JONES"}, Tag(2), {"AAA", "V2", "D9", "KING"}, Tag(3)),
       "AAA",
       "",
       "",
       kVinIdTones,
       true},
  };
  // In the row where nothing connects the records, ID AAA is on record 1 and VIN V2 on record 2.
  // The pair is undecided, the remaining passes leave that state unchanged, and the report then
  // shows the record of the first key found, number 1. The two "further entry" rows also start
  // from different records, but there the scan of both keys' entries meets on record 2.
  for (const Case& c : kCases) {
    DbRun t;
    // Needed by the row that ends as "Already Have": without this option a held record is dropped
    // with no report.
    WritableSettings(t.run).opts.dups_in_log = true;
    t.Open();
    for (const Rec& r : c.before) t.Process(r);
    // Earlier records may have reported, sounded and paused themselves; the second one of the last
    // row, for example, is a duplicate deal and ID. Log, flag, signals and pauses are emptied here
    // so that the checks see the record under test alone.
    t.NewLog();
    t.run.log_used = false;
    t.host.signals.clear();
    t.host.pauses.clear();
    const int32_t stored_before = t.Stored();

    t.Process(c.rec);
    EXPECT_EQ(c.label, t.MainRow(5)) << c.name;
    EXPECT_EQ(c.target, t.Target()) << c.name;
    EXPECT_EQ(c.stored_id ? 1 : 0, t.Stored() - stored_before) << c.name;
    if (c.stored_id) {
      // After a store, db.current is the number of the record just added, so this reads the new
      // record and not the one it was compared with.
      EXPECT_EQ(c.stored_id, StoredRecord(t, t.db.current).id) << c.name;
    }
    EXPECT_EQ(c.report, t.NewLog()) << c.name;
    EXPECT_EQ(!c.report.empty(), t.run.log_used) << c.name;
    EXPECT_EQ(c.cusid, t.Value(kIdField)) << c.name;
    EXPECT_EQ(c.slsper, t.Value(kSlsPerField)) << c.name;
    EXPECT_EQ(c.vehic, t.Value(kVehicField)) << c.name;
    EXPECT_EQ(c.tones, Signals(t.host)) << c.name;
    EXPECT_EQ(c.pause ? std::vector<int>{1200} : std::vector<int>{}, t.host.pauses) << c.name;
  }
}

// A blank key is no key the stored record lacks: a record whose other keys
// are all found on one stored record is that record again, whichever key
// is blank; the same report with blank VINs, run twice, stores nothing new.
TEST(DecideDuplicateTest, BlankKeysCountNeitherForNorAgainstTheRecordHeld) {
  // A key counts as blank below two characters, and found keys plus blanks must equal the three
  // indexes before a record can count as held this way. ID and deal found with a blank VIN give 2
  // + 1 = 3, and the two must then share a record. With only the ID found and a blank VIN the sum
  // is 1 + 1 = 2, so the ID rules decide and the record is stored under a changed ID.
  struct Case {
    const char* name;
    std::vector<Rec> before;
    Rec rec;
    const char* label;
    const char* target;
    bool stored;
  } kCases[] = {
      {"VIN blank, ID and deal found",
       {{"AAA", "", "D1", "SMITH"}},
       {"AAA", "", "D1", "SMITH"},
       "Already Have",
       "nowhere",
       false},
      {"ID blank, VIN and deal found",
       {{"", "V1", "D1", "SMITH"}},
       {"", "V1", "D1", "SMITH"},
       "Already Have",
       "nowhere",
       false},
      {"deal blank, the stored record has one",
       {{"AAA", "V1", "D1", "SMITH"}},
       {"AAA", "V1", "", "SMITH"},
       "Already Have",
       "nowhere",
       false},
      {"VIN alone, found",
       {{"", "V1", "", "SMITH"}},
       {"", "V1", "", "SMITH"},
       "Already Have",
       "nowhere",
       false},
      {"ID alone, found with the same name",
       {{"AAA", "", "", "SMITH"}},
       {"AAA", "", "", "SMITH"},
       "Already Have",
       "nowhere",
       false},
      {"ID and deal found, a further entry of the deal on the ID's record",
       {{"BBB", "", "D1", "JONES"}, {"AAA", "", "D1", "SMITH"}},
       {"AAA", "", "D1", "SMITH"},
       "Already Have",
       "nowhere",
       false},
      // As before: the keys found are on different records, or the ID
      // alone (another name: the ID rules number it).
      {"VIN blank, ID and deal on different records",
       {{"AAA", "", "D1", "SMITH"}, {"BBB", "", "D2", "JONES"}},
       {"AAA", "", "D2", "SMITH"},
       "UNKNOWN...UNKNOWN...",
       "dups",
       false},
      {"ID alone, found with another name",
       {{"AAA", "", "", "SMITH"}},
       {"AAA", "", "", "JONES"},
       "DUP ID",
       "output",
       true},
      {"VIN blank, only the ID found",
       {{"AAA", "", "D1", "SMITH"}},
       {"AAA", "", "D2", "SMITH"},
       "DUP ID",
       "output",
       true},
      {"every key blank",
       {{"AAA", "V1", "D1", "SMITH"}},
       {"", "", "", "X"},
       "Already Have",
       "nowhere",
       false},
  };
  for (const Case& c : kCases) {
    DbRun t;
    t.Open();
    for (const Rec& r : c.before) t.Process(r);
    // Counted after the earlier records, since these may be stored as duplicates themselves: in
    // the "further entry of the deal" row, the second record shares D1 with the first and is still
    // added.
    const int32_t stored_before = t.Stored();
    t.Process(c.rec);
    EXPECT_EQ(c.label, t.MainRow(5)) << c.name;
    EXPECT_EQ(c.target, t.Target()) << c.name;
    EXPECT_EQ(c.stored ? 1 : 0, t.Stored() - stored_before) << c.name;
  }
}

// Fixes the layout of a report in full: an empty line, the message with its label, a heading, and
// five rows in which the new record starts at the same column.
TEST(DecideDuplicateTest, ReportLaysOutTheOldRecordBesideTheNew) {
  DbRun t;
  t.Open();
  // New, so it logs nothing, and the whole log below is the one report of the next record, which
  // shares only the VIN.
  t.Process({"SMIMAIN12", "1G1JC5444R7252367", "D42", "SMITH"});
  t.Process({"JONOAK7", "1G1JC5444R7252367", "D43", "JONES"});
  EXPECT_EQ(CrLf({"", "WARNING Duplicate VIN NUMBER,(SlsPer=DV)....: Dup Vin",
                  "      OLD Record                                New Record",
                  "From : REPORT Rec:    1                  From : REPORT Rec:    2",
                  "ID   : SMIMAIN12                         ID   : JONOAK7",
                  "VIN  : 1G1JC5444R7252367                 VIN  : 1G1JC5444R7252367",
                  "Deal : D42                               Deal : D43",
                  "Name : SMITH                             Name : JONES"}),
            t.Log());
}

// Runs the same input twice over one database. On a rerun, a held record is written again only if
// its stored tag equals its new one. In reverse order BBB comes first with tag 1 but was stored
// with tag 2, so it is dropped and reported like any other held record.
TEST(DecideDuplicateTest, ReRunAnswerDecidesOverRecordsHeldAlready) {
  const std::vector<Rec> kInput{{"AAA", "V1", "D1", "SMITH"}, {"BBB", "V2", "D2", "JONES"}};
  struct Case {
    const char* name;
    bool rerun;
    bool dups_in_log;
    bool reversed;  // the second run meets the records in the other order
    const char* target;
    bool report;
  } kCases[] = {
      {"run before, same records", true, true, false, "output", false},
      {"run before, records moved", true, true, true, "nowhere", true},
      {"not run before", false, true, false, "nowhere", true},
      {"not run before, no Dups in Log", false, false, false, "nowhere", false},
  };
  for (const Case& c : kCases) {
    DbRun t;
    WritableSettings(t.run).opts.dups_in_log = c.dups_in_log;
    t.Open();
    for (const Rec& r : kInput) t.Process(r);
    t.NextRun(c.rerun);
    t.NewLog();
    for (size_t i = 0; i < kInput.size(); ++i) {
      const Rec& r = kInput[c.reversed ? kInput.size() - 1 - i : i];
      t.Process(r);
      EXPECT_EQ("Already Have", t.MainRow(5)) << c.name << " " << i;
      EXPECT_EQ(c.target, t.Target()) << c.name << " " << i;
    }
    // The second run adds nothing, whichever way its records are sent.
    EXPECT_EQ(2, t.Stored()) << c.name;
    std::string log = t.NewLog();
    if (!c.report) {
      EXPECT_EQ("", log) << c.name;
      continue;
    }
    const Rec& first = c.reversed ? kInput[1] : kInput[0];
    // Both records have fields of the same lengths, so their two reports are equally long and the
    // first half of the log is the first report.
    EXPECT_EQ(ReportText("WARNING Duplicate Entry!!....: Do Have", first, Tag(c.reversed ? 2 : 1),
                         first, Tag(1)),
              log.substr(0, log.size() / 2))
        << c.name;
  }
}

// "X" has one character and counts as blank like the two empty keys, so all three are blank and
// the record is treated as held. No key was found, so the old side of the report is empty, tag
// included.
TEST(DecideDuplicateTest, BlankKeysAreNotLookedUp) {
  DbRun t;
  WritableSettings(t.run).opts.dups_in_log = true;
  t.Open();
  t.Process({"", "X", "", "SMITH"});
  EXPECT_EQ("Already Have", t.MainRow(5));
  EXPECT_EQ("nowhere", t.Target());
  EXPECT_EQ(0, t.Stored());
  EXPECT_EQ(
      ReportText("WARNING Duplicate Entry!!....: Do Have", {}, "", {"", "X", "", "SMITH"}, Tag(1)),
      t.Log());
  // Two characters are a key: the record is new.
  t.Process({"", "XY", "", "SMITH"});
  // Two blanks and no key found make 2, not 3, so the blank-key rule does not apply and the state
  // stays at "not have".
  EXPECT_EQ("Do NOT Have", t.MainRow(5));
  EXPECT_EQ(1, t.Stored());
}

// With an index count of 0, the zero blanks already reach the count, which gives "Already Have"
// for whatever comes in. The screen then has a row for description 0 alone, and the name moves up
// to row 7.
TEST(DecideDuplicateTest, WithoutIndexesEveryRecordCountsAsHeld) {
  DbRun t(0);
  t.Open();
  t.Process({"AAA", "V1", "D1", "SMITH"});
  EXPECT_EQ("Already Have", t.MainRow(5));
  EXPECT_EQ("Rec:    0  REPORT Rec:    1", t.MainRow(6));
  EXPECT_EQ("           SMITH", t.MainRow(7));
  EXPECT_EQ("nowhere", t.Target());
  EXPECT_EQ(0, t.Stored());
}

// One found key already exceeds an index count of 1, so the second AAA is held although its name
// differs: the name is compared only when a key is blank. The third record repeats V1 and D1, but
// those are not looked up.
TEST(DecideDuplicateTest, OneIndexKnowsOnlyTheCustomerId) {
  DbRun t(1);
  t.Open();
  t.Process({"AAA", "V1", "D1", "SMITH"});
  EXPECT_EQ("Do NOT Have", t.MainRow(5));
  EXPECT_EQ("output", t.Target());
  t.Process({"AAA", "V2", "D2", "JONES"});
  EXPECT_EQ("Already Have", t.MainRow(5));
  EXPECT_EQ("nowhere", t.Target());
  t.Process({"BBB", "V1", "D1", "SMITH"});
  EXPECT_EQ("Do NOT Have", t.MainRow(5));
  EXPECT_EQ(2, t.Stored());
}

// The ID fills the 14 characters stored for it, leaving no room for an "M" or a digit. With the
// same name the record is not stored; with another name it is stored under the unchanged ID. Both
// go to the duplicates file.
TEST(DecideDuplicateTest, FourteenCharacterIdTakesNoSuffix) {
  const std::string kId = "ABCDEFGHIJKLMN";
  struct Case {
    const char* name;
    const char* second_name;
    const char* message;
    bool stored;
  } kCases[] = {
      {"same name", "SMITH", "WARNING Duplicate MultiCar ID NUMBER, (New Rec in DUP File)", false},
      {"other name", "JONES", "WARNING Duplicate ID NUMBER, ", true},
  };
  for (const Case& c : kCases) {
    DbRun t;
    t.Open();
    t.Process({kId, "V1", "D1", "SMITH"});
    t.Process({kId, "V2", "D2", c.second_name});
    EXPECT_EQ("dups", t.Target()) << c.name;
    EXPECT_EQ(kId, t.Value(kIdField)) << c.name;
    EXPECT_EQ(c.stored ? 2 : 1, t.Stored()) << c.name;
    std::string log = t.Log();
    // The log opens with an empty line, CR and LF, so the message starts at offset 2. For a
    // message line of m characters the next LF is at m + 3, and a length of m + 2 takes the line
    // with its CR and LF.
    EXPECT_EQ(std::string(c.message) + "....: Dup Id\r\n", log.substr(2, log.find('\n', 2) - 1))
        << c.name;
  }
}

// Keys are cut to their stored room before the search: the ID from 17 to 14 characters, the deal
// from 10 to 8. Searching with the full text would miss the record just stored.
TEST(DecideDuplicateTest, LongIdAndDealAreFoundAgainAsStored) {
  DbRun t;
  t.Open();
  const Rec kLong{"ABCDEFGHIJKLMNOPQ", "V1", "1234567890", "SMITH"};
  t.Process(kLong);
  EXPECT_EQ("ABCDEFGHIJKLMN", StoredRecord(t, 1).id);
  EXPECT_EQ("12345678", StoredRecord(t, 1).deal);
  t.Process(kLong);
  EXPECT_EQ("Already Have", t.MainRow(5));
  EXPECT_EQ("nowhere", t.Target());
  // Each key found on its own, the way it was stored.
  t.Process({"ABCDEFGHIJKLMNXYZ", "V7", "D7", "JONES"});
  EXPECT_EQ(1, t.db.desc[1].found);
  // Differs from the stored deal in the tenth character, beyond the eight that count, so the deal
  // alone is found.
  t.Process({"NEWID", "V8", "1234567899", "JONES"});
  EXPECT_EQ("Dup Deal", t.MainRow(5));
}

TEST(DecideDuplicateTest, SmallLettersFindKeysStoredInCapitals) {
  DbRun t;
  t.Open();
  t.Process({"abc", "1g1jc5444r7252367", "d1", "SMITH"});
  t.Process({"XYZ", "1G1JC5444R7252367", "D2", "JONES"});
  EXPECT_EQ("Dup Vin", t.MainRow(5));
  // MultiCar: "abcM" is stored as ABCM, and the next car finds it taken.
  t.Process({"abc", "V2", "D3", "SMITH"});
  // The record keeps the letters as they were read; the capitals matter for finding the key.
  EXPECT_EQ("abcM", StoredRecord(t, t.db.current).id);
  EXPECT_EQ("output", t.Target());
  t.Process({"abc", "V3", "D4", "SMITH"});
  EXPECT_EQ("dups", t.Target());
  // The three are abc, XYZ and abcM. The last record also becomes abcM, finds it taken and is not
  // stored.
  EXPECT_EQ(3, t.Stored());
}

TEST(ShowDecisionTest, ShowsTheNumberAndKeyOfEachDescription) {
  DbRun t;
  t.Open();
  t.Process({"AAA", "V1", "D1", "SMITH"});
  t.Process({"BBB", "V1", "D1", "JONES"});
  const char* kRows[] = {"DUPLICATE VIN & DEAL", "Rec:    2  REPORT", "Rec:    2  BBB",
                         "Rec:    2  V1",        "Rec:    2  D1",     "           JONES"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kRows[i], t.MainRow(5 + i)) << i;
  EXPECT_NE(std::string::npos, t.host.LastSnapshot().find("DUPLICATE VIN & DEAL"));

  // Not stored: description 0 keeps the source label.
  t.Process({"AAA", "V1", "D1", "SMITH"});
  EXPECT_EQ("Already Have", t.MainRow(5));
  // The number in front is the stored record's, while the tag has the position in the input, where
  // this is the third record.
  EXPECT_EQ("Rec:    1  REPORT Rec:    3", t.MainRow(6));
}

TEST(ShowDecisionTest, LongLinesAreCutToOneRowInsteadOfWrapping) {
  DbRun t;
  t.Open();
  // A long input name makes description 0 (the source label) wider than
  // the window.
  t.run.input_name = "DEALERSHIP_CUSTOMER_REPORT_DECEMBER";
  t.Process({"AAA", "V1", "D1", "SMITH"});
  t.Process({"AAA", "V1", "D1", "SMITH"});
  EXPECT_EQ("Already Have", t.MainRow(5));
  // "Rec: ", the four-character number and two spaces take 11 of the 39 columns written, which
  // leaves 28 for the label. The name still being on row 10 below shows that nothing wrapped.
  EXPECT_EQ("Rec:    1  DEALERSHIP_CUSTOMER_REPORT_D", t.MainRow(6));
  EXPECT_EQ("Rec:    1  AAA", t.MainRow(7));
  EXPECT_EQ("           SMITH", t.MainRow(10));
}

// What the decision sounds and how long it pauses, on a screen of its own.
struct RecordedNotices final : DecisionNotices {
  Screen& screen() override { return shown; }
  // Keeps the number of tones and not the span, which only refers to the caller's array.
  void Sound(std::span<const Tone> tones) override { sounded.push_back(tones.size()); }
  // Notes the length without waiting, so the test does not take the real pause.
  void Pause(int ms) override { paused.push_back(ms); }
  Screen shown;
  std::vector<size_t> sounded;  // tones of each signal
  std::vector<int> paused;
};

// The decision called on a record and a database alone: the settings it
// reads, the record whose flags and values it changes, the log lines and
// the notices come from the caller, and nothing of a run is there.
TEST(DecideDuplicateTest, WorksOnTheRecordAndTheSinksItIsGiven) {
  // Each of these objects is built on the one before it, and they are destroyed in reverse order,
  // the database first.
  testing::TempDir dir;
  ScriptedHost files(dir.path());
  Store store(files);
  UsedDatabase db(store);
  HelpSettings settings;
  settings.opts.index_count = 3;
  settings.opts.database_path = "HAVEUSED";
  settings.opts.dups_in_log = true;
  // Entry 0 is a filler: keys are numbered from 1, in the order ID, VIN, deal that the decision
  // relies on.
  settings.index_key_field = {0, kIdField, kVinField, kDealField};
  settings.roles[kLname] = kNameField;
  // Names the field that receives "DV" when only the VIN is found.
  settings.roles[kSlsPer] = kSlsPerField;
  OpenUsedDatabase(files, settings, "REPORT", db);

  // The log lines, signals and pauses expected are running totals, since one log and one set of
  // notices serve all four records. The fourth row still lists the signal and pause of the third,
  // and adds only its eight log lines.
  struct Case {
    Rec rec;
    bool write, to_dups;
    const char* slsper;
    size_t log_lines;  // a report is 8 lines
    std::vector<size_t> sounded;
    std::vector<int> paused;
  } kCases[] = {
      {{"AAA", "V1", "D1", "SMITH"}, true, false, "", 0, {}, {}},
      {{"BBB", "V1", "D2", "JONES"}, true, false, "DV", 8, {}, {}},
      {{"CCC", "V1", "D1", "BROWN"}, true, true, "", 16, {3}, {1200}},
      {{"AAA", "V1", "D1", "SMITH"}, false, false, "", 24, {3}, {1200}},
  };
  LogLines log;
  RecordedNotices notices;
  int32_t number = 0;
  for (const Case& c : kCases) {
    // A new record for each row, because the decision changes its flags and fields: the "DV" of
    // the second must not show up in the third.
    CurrentRecord record;
    record.values[kIdField] = c.rec.id;
    record.values[kVinField] = c.rec.vin;
    record.values[kDealField] = c.rec.deal;
    record.values[kNameField] = c.rec.name;
    // The false is the rerun flag; with true, a held record whose stored tag matched would be
    // written again. The number goes into the tag, so it rises with each record.
    const DecisionRecord rec{settings, record, ++number, "REPORT", false, log, notices};
    CheckDuplicate(rec, db);
    EXPECT_EQ(c.write, record.write_record) << number;
    EXPECT_EQ(c.to_dups, record.send_to_dups) << number;
    EXPECT_EQ(c.slsper, record.values[kSlsPerField]) << number;
    EXPECT_EQ(c.log_lines, log.lines.size()) << number;
    EXPECT_EQ(c.sounded, notices.sounded) << number;
    EXPECT_EQ(c.paused, notices.paused) << number;
  }
  EXPECT_EQ("WARNING Duplicate Entry!!....: Do Have", log.lines[17]);
  EXPECT_NE(std::string::npos, ScreenText(notices.shown).find("Already Have"));
  CloseUsedDatabase(db);
}

// Open is not called here, so the check returns before touching the record: it goes to the output
// as read, and no label is drawn.
TEST(CheckDuplicateTest, NothingWhileTheDatabaseIsClosed) {
  DbRun t;
  t.Process({"AAA", "V1", "D1", "SMITH"});
  EXPECT_EQ("output", t.Target());
  EXPECT_EQ("", t.MainRow(5));
}

}  // namespace
}  // namespace ferrule
