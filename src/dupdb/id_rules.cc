// The customer-ID rules of the duplicate decision (state 7).

#include "core/record_fields.h"
#include "core/run_console.h"
#include "dupdb/decision_steps.h"
#include "dupdb/duplicate_decision.h"

namespace ferrule {

namespace {

constexpr int kLastCandidate = 9;

void SetCusid(RunState& run, UsedDatabase& db) {
  SetFieldValue(run, run.settings.roles[kCusid], db.new_record.id);
}

// Same customer ID and same last name: another car of the same customer,
// kept under the ID with "M" appended unless that one is taken as well.
MatchState ApplyMultiCar(RunState& run, UsedDatabase& db) {
  UsedRecord& rec = db.new_record;
  rec.id = Cut(rec.id + "M", kIdRoom);
  SetCusid(run, db);
  SetFieldValue(run, run.settings.roles[kVehic], "M");
  // The index holds its keys in capitals; an ID with small letters is
  // looked up the way it would have been stored.
  db.desc[1].key = ToUpperCase(rec.id);
  if (FindInIndex(db, 1)) {
    ReadRecordOfKey(db, 1);
    WriteDuplicateReport(run, db, "WARNING Duplicate MultiCar ID NUMBER, (New Rec in DUP File)");
    run.record.send_to_dups = true;
    return kDecided;
  }
  WriteDuplicateReport(run, db, "NOTE: MultiCar; ID NUMBER CHANGED");
  AddUsedRecord(run, db);
  return kDecided;
}

}  // namespace

MatchState ApplyIdRules(RunState& run, UsedDatabase& db) {
  UsedRecord& rec = db.new_record;
  const UsedRecord& old = db.old_record;
  ReadRecordOfKey(db, 1);
  for (int n = 1;; ++n) {
    if (old.name == rec.name) return ApplyMultiCar(run, db);
    if (n > kLastCandidate) break;
    const std::string candidate = rec.id + static_cast<char>('0' + n);
    db.desc[1].key = ToUpperCase(candidate);
    if (!FindInIndex(db, 1)) {
      rec.id = Cut(candidate, kIdRoom);
      SetCusid(run, db);
      WriteDuplicateReport(run, db, "NOTE: ID NUMBER CHANGED");
      AddUsedRecord(run, db);
      return kDecided;
    }
    // The candidate is taken. A record under it with this VIN and deal
    // number is this record again; one with this deal number alone shares
    // the deal; any other is a further customer, whose last name the name
    // test compares next.
    ReadRecordOfKey(db, 1);
    if (old.vin == rec.vin && old.deal == rec.deal) {
      SetCusid(run, db);
      return kAlreadyHave;
    }
    if (old.deal == rec.deal) {
      SetCusid(run, db);
      return kDupDealId;
    }
  }
  WriteDuplicateReport(run, db, "WARNING Duplicate ID NUMBER, ");
  AddUsedRecord(run, db);
  run.record.send_to_dups = true;
  return kDecided;
}

}  // namespace ferrule
