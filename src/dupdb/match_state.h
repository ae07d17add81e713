#ifndef FERRULE_DUPDB_MATCH_STATE_H_
#define FERRULE_DUPDB_MATCH_STATE_H_

namespace ferrule {

// The states of a decision (UsedDatabase::match_state).
enum MatchState : int {
  kNoMatchState = 0,  // no decision yet
  kNotHave = 1,       // no key found
  kMatch1 = 2,        // exactly one key found
  kMatch2 = 3,        // exactly two keys found
  kAlreadyHave = 4,   // record already held
  kDupVin = 5,        // VIN found alone
  kDupDeal = 6,       // deal number found alone
  kDupId = 7,         // customer ID found alone
  kDupVinDeal = 8,    // VIN and deal number on one record
  kDupVinId = 9,      // VIN and customer ID on one record
  kDupDealId = 10,    // deal number and customer ID on one record
  kUndecided = 11,    // two keys found on records with nothing in common
};

}  // namespace ferrule

#endif  // FERRULE_DUPDB_MATCH_STATE_H_
