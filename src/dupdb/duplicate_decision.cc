#include "dupdb/duplicate_decision.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/console.h"
#include "core/text_ops.h"
#include "dupdb/decision_steps.h"

namespace ferrule {

namespace {

// A decision that has not ended after this many passes is undecided.
constexpr int kMaxPasses = 3;
constexpr int kDecisionPauseMs = 1200;

constexpr std::array<Tone, 3> kVinDealSignal{{{100, 300}, {700, 50}, {100, 100}}};
constexpr std::array<Tone, 3> kVinIdSignal{{{1000, 100}, {500, 50}, {100, 100}}};
constexpr std::array<Tone, 3> kDealIdSignal{{{150, 100}, {900, 50}, {100, 100}}};

IndexDescription& Desc(UsedDatabase& db, int d) { return db.desc[static_cast<size_t>(d)]; }

// True when the keys found designate one stored record: at once, or, for
// two, through a further entry of either (the duplicate scan); the
// customer ID found alone only on a record of the same name.
bool FoundKeysShareARecord(UsedDatabase& db) {
  // With a key blank, at most two of the three are found.
  int a = 0, b = 0;
  for (int d = 1; d <= db.index_count; ++d)
    if (KeyFound(db, d)) (a == 0 ? a : b) = d;
  if (a == 0) return false;
  if (b != 0) return Desc(db, a).found == Desc(db, b).found || ScanPair(db, a, b);
  if (a != 1) return true;
  // A customer ID is made from a name and an address: under another name
  // it is another customer's, whom the ID rules number.
  ReadRecordOfKey(db, 1);
  return db.old_record.name == db.new_record.name;
}

// Looks up every key of two characters or more; the state counts the keys
// found, and becomes "already have" when every key was found, when every
// key that is not blank was found on one stored record, or when none could
// be looked up.
void LookUpKeys(const DecisionRecord& rec, UsedDatabase& db) {
  db.match_state = kNotHave;
  db.current = 0;
  Desc(db, 0).key = RecordTag(rec.input_name, rec.number);
  int blanks = 0;
  for (int d = 1; d <= db.index_count; ++d) {
    IndexDescription& desc = Desc(db, d);
    if (desc.key.size() < 2) {
      ++blanks;
      continue;
    }
    // An unsuccessful search leaves the next entry in the description.
    const std::string looked_up = Cut(desc.key, static_cast<size_t>(KeyRoom(d)));
    if (FindInIndex(db, d)) {
      db.current = desc.found;
      db.match_state = static_cast<MatchState>(db.match_state + 1);  // one more key found
    } else {
      desc.found = 0;
      desc.key = looked_up;
    }
  }
  if (blanks >= db.index_count || db.match_state > db.index_count) {
    db.match_state = kAlreadyHave;
  } else if (blanks > 0 && db.match_state - kNotHave + blanks == db.index_count &&
             FoundKeysShareARecord(db)) {
    // A blank key is not a key the stored record lacks: every key the
    // record has designates one stored record, which is every key found.
    db.match_state = kAlreadyHave;
  }
}

// Two keys found: the pair's state when both designate one record (at
// once, or through a further entry of either key), else undecided.
MatchState ClassifyPair(UsedDatabase& db) {
  MatchState next = kDupVinDeal;
  int a = 2, b = 3;
  if (KeyFound(db, 1) && KeyFound(db, 2)) {
    next = kDupVinId, a = 2, b = 1;
  } else if (KeyFound(db, 1) && KeyFound(db, 3)) {
    next = kDupDealId, a = 3, b = 1;
  }
  if (Desc(db, a).found == Desc(db, b).found || ScanPair(db, a, b)) return next;
  return kUndecided;
}

// The record an "already have" decision is about: that of key 1, or with
// key 1 blank that of the first key found (none with every key blank).
void ReadHeldRecord(UsedDatabase& db) {
  int d = 1;
  while (d < db.index_count && !KeyFound(db, d)) ++d;
  ReadRecordOfKey(db, d);
}

void AlreadyHave(const DecisionRecord& rec, UsedDatabase& db) {
  if (rec.rerun) {
    ReadHeldRecord(db);
    // The same record of the same input, run again: written as before.
    if (db.old_record.from == db.new_record.from) return;
  }
  if (rec.settings.opts.dups_in_log) {
    ReadHeldRecord(db);
    WriteDuplicateReport(rec.log, db, "WARNING Duplicate Entry!!");
  }
  rec.record.write_record = false;
}

// A possible duplicate that is stored all the same and goes to the
// duplicates file, announced by `signal`.
void StoreAsDuplicate(const DecisionRecord& rec, UsedDatabase& db, std::string_view message,
                      std::span<const Tone> signal) {
  WriteDuplicateReport(rec.log, db, message);
  AddUsedRecord(rec.input_name, db);
  rec.record.send_to_dups = true;
  if (!signal.empty()) rec.notices.Sound(signal);
}

// Runs the handler of the current state: kDecided, or the next state.
MatchState RunHandler(const DecisionRecord& rec, UsedDatabase& db) {
  switch (db.match_state) {
    case kNotHave: AddUsedRecord(rec.input_name, db); return kDecided;
    case kMatch1: return KeyFound(db, 1) ? kDupId : KeyFound(db, 2) ? kDupVin : kDupDeal;
    case kMatch2: return ClassifyPair(db);
    case kAlreadyHave: AlreadyHave(rec, db); return kDecided;
    case kDupVin:
      ReadRecordOfKey(db, 2);
      WriteDuplicateReport(rec.log, db, "WARNING Duplicate VIN NUMBER,(SlsPer=DV)");
      SetFieldValue(rec.record, rec.settings.roles[kSlsPer], "DV");
      AddUsedRecord(rec.input_name, db);
      return kDecided;
    case kDupDeal:
      ReadRecordOfKey(db, 3);
      StoreAsDuplicate(rec, db, "WARNING Duplicate DEAL NUMBER, (New Rec in DUP File)", {});
      return kDecided;
    case kDupId: return ApplyIdRules(rec, db);
    case kDupVinDeal:
      ReadRecordOfKey(db, 2);
      StoreAsDuplicate(rec, db, "WARNING Duplicate VIN & DEAL NUMBER, (in dups file)",
                       kVinDealSignal);
      return kDecided;
    case kDupVinId:
      ReadRecordOfKey(db, 1);
      StoreAsDuplicate(rec, db, "WARNING Duplicate VIN & ID NUMBER, (in dups file)", kVinIdSignal);
      return kDecided;
    case kDupDealId:
      // Reached from the ID rules, key 3 was not found: the old record is
      // then the numbered candidate's, which shares the deal number.
      if (KeyFound(db, 3)) ReadRecordOfKey(db, 3);
      StoreAsDuplicate(rec, db, "WARNING Duplicate DEAL & ID NUMBER, (in dups file)",
                       kDealIdSignal);
      return kDecided;
    default: return db.match_state;
  }
}

void ReportUndecided(const DecisionRecord& rec, UsedDatabase& db) {
  for (int d = 1; d <= db.index_count; ++d) {
    if (KeyFound(db, d)) {
      ReadRecordOfKey(db, d);
      break;
    }
  }
  WriteDuplicateReport(rec.log, db, "WARNING WARNING WARNING WARNING Unable to decide ");
  rec.record.send_to_dups = true;
}

}  // namespace

void DecideDuplicate(const DecisionRecord& rec, UsedDatabase& db) {
  if (!db.open) return;
  LookUpKeys(rec, db);
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const MatchState next = RunHandler(rec, db);
    if (next == kDecided) return;
    db.match_state = next;
  }
  ReportUndecided(rec, db);
}

namespace {

// `text` cut to the `left` characters of the row still free.
void WriteCut(Screen& screen, std::string_view text, size_t& left) {
  text = text.substr(0, left);
  screen.Write(text);
  left -= text.size();
}

}  // namespace

namespace {

// The rows of a decision from its parts, the database's own or those kept.
template <typename KeyOf>
void WriteRows(Screen& screen, int state, int32_t current_number, int index_count,
               std::string_view name, KeyOf key_of) {
  GotoPos(screen, Pos::kMessage);
  screen.ClrEol();
  screen.WriteLn(ScreenLabel(state));
  // A line as wide as the window would wrap onto the next one and push the
  // rest down over older text: each is cut to one row.
  const size_t room = static_cast<size_t>(screen.WindowWidth() - 1);
  // Written in pieces, each cut to what is left of the row: these lines
  // change every record, and building them cost allocations each time.
  const std::string current = RightAligned(current_number, 4);
  for (int d = 0; d <= index_count; ++d) {
    size_t left = room;
    for (std::string_view piece :
         {std::string_view("Rec: "), std::string_view(current), std::string_view("  "), key_of(d)})
      WriteCut(screen, piece, left);
    screen.ClrEol();
    screen.WriteLn();
  }
  size_t left = room;
  WriteCut(screen, "           ", left);
  WriteCut(screen, name, left);
  screen.ClrEol();
  screen.WriteLn();
}

}  // namespace

void ShowDecision(DecisionNotices& notices, const UsedDatabase& db) {
  if (!db.open) return;
  WriteRows(notices.screen(), db.match_state, db.current, db.index_count, db.new_record.name,
            [&](int d) { return std::string_view(db.desc[static_cast<size_t>(d)].key); });
  if (DecisionPauses(db)) notices.Pause(kDecisionPauseMs);
}

void DecisionRows::Take(const UsedDatabase& db) {
  state = db.match_state;
  current = db.current;
  index_count = db.index_count;
  for (int d = 0; d <= index_count; ++d)
    keys[static_cast<size_t>(d)] = db.desc[static_cast<size_t>(d)].key;
  name = db.new_record.name;
}

bool DecisionPauses(const UsedDatabase& db) { return db.match_state >= kDupVinDeal; }

void WriteDecisionRows(Screen& screen, const DecisionRows& rows) {
  WriteRows(screen, rows.state, rows.current, rows.index_count, rows.name,
            [&](int d) { return std::string_view(rows.keys[static_cast<size_t>(d)]); });
}

namespace {

void DecideOn(const DecisionRecord& rec, UsedDatabase& db) {
  BuildUsedRecord(rec, db);
  DecideDuplicate(rec, db);
  rec.notices.ShowDecision(db);
}

}  // namespace

void DecisionNotices::ShowDecision(const UsedDatabase& db) { ferrule::ShowDecision(*this, db); }

void CheckDuplicate(const DecisionRecord& rec, UsedDatabase& db) {
  if (!db.open) return;
  CurrentRecord& record = rec.record;
  if (record.letters.empty()) return DecideOn(rec, db);
  // The database holds code page 437: its keys and records, what it
  // compares and its reports take the nearest letters of the letters code
  // page 437 lacks. A value the decision leaves as it was gets its letters
  // back for the outputs that write them.
  const int count = std::min<int>(rec.settings.opts.field_count, kMaxFields);
  std::array<std::string, kMaxFields + 1> as_read;
  for (int i = 1; i <= count; ++i) {
    as_read[static_cast<size_t>(i)] = record.values[static_cast<size_t>(i)];
    FoldExtraLetters(record.values[static_cast<size_t>(i)], record.letters);
  }
  DecideOn(rec, db);
  for (int i = 1; i <= count; ++i) {
    std::string& value = record.values[static_cast<size_t>(i)];
    if (value == FoldedExtraLetters(as_read[static_cast<size_t>(i)], record.letters))
      value = std::move(as_read[static_cast<size_t>(i)]);
  }
}

}  // namespace ferrule
