#ifndef FERRULE_DUPDB_DECISION_STEPS_H_
#define FERRULE_DUPDB_DECISION_STEPS_H_

// Steps shared by the handlers of the duplicate decision; used only within
// src/dupdb.

#include "dupdb/decision_record.h"
#include "dupdb/used_database.h"

namespace ferrule {

// A handler's result: the next state, or kDecided when the decision ends.
inline constexpr MatchState kDecided = kNoMatchState;

// True when key d was found (its description holds a record number).
bool KeyFound(const UsedDatabase& db, int d);

// Reads the record of key d into the old record. A key not found has no
// record: the old record becomes empty.
void ReadRecordOfKey(UsedDatabase& db, int d);

// Looks description d's key text up in index d, cut to the key's room
// first; the found record number lands in the description. In an index
// with duplicates an unsuccessful search leaves the next entry's key text
// and number there (see FindKey). True when found.
bool FindInIndex(UsedDatabase& db, int d);

// The duplicate scan for a pair of found keys (a, b) that designate
// different records: walks the further entries of key a's text for one on
// key b's record, then those of key b's text for one on key a's record. On
// success both descriptions designate the same record and it is true.
bool ScanPair(UsedDatabase& db, int a, int b);

// The customer-ID rules (state 7: only the customer ID was found): the
// MultiCar rule for the same last name, otherwise a free ID with a digit
// 1-9 appended. Returns kDecided, or the next state (4 or 10).
MatchState ApplyIdRules(const DecisionRecord& rec, UsedDatabase& db);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DECISION_STEPS_H_
