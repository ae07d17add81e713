#ifndef FERRULE_DUPDB_USED_DATABASE_H_
#define FERRULE_DUPDB_USED_DATABASE_H_

// The used-records database: every record the program has accepted, kept
// across runs so that a record seen before is recognised. One data file of
// UsedRecords (path + ".DBT") and up to three index files (path + ".IX1" to
// ".IX3"): key 1 the customer ID, key 2 the VIN, key 3 the deal number.
// Every index has keys of up to 20 characters, duplicates allowed, stored
// in capitals.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "dupdb/decision_record.h"
#include "dupdb/match_state.h"
#include "dupdb/store/store.h"
#include "dupdb/used_record.h"

namespace ferrule {

inline constexpr int kMaxIndexKeys = 3;

// Longest key text one index holds, by key number: the room of the stored
// field it indexes. The customer ID and the deal number are looked up cut
// the way they are stored, so that a long one is found again.
int KeyRoom(int key);

// The per-key state of the database. Description d (1-3) serves key d;
// description 0 only carries the source label shown with a decision.
struct IndexDescription {
  int32_t found = 0;      // data record number found for this key; 0: none
  IndexFileHandle index;  // open while the database is
  std::string key;        // key being looked up or added (at most 40)
};

// The open database and the records of the current decision.
// Must not move while open: the store's page stack refers to its indexes.
struct UsedDatabase {
  explicit UsedDatabase(Store& s) : store(s) {}
  UsedDatabase(const UsedDatabase&) = delete;
  UsedDatabase& operator=(const UsedDatabase&) = delete;

  Store& store;
  DataFileHandle data;
  std::array<IndexDescription, kMaxIndexKeys + 1> desc{};
  UsedRecord new_record;                   // the record being processed
  UsedRecord old_record;                   // the stored record read back last
  int32_t current = 0;                     // data record number last found or added
  MatchState match_state = kNoMatchState;  // of the latest decision
  bool open = false;
  std::string path;                // the database path while open
  int index_count = 0;             // keys in use, 0-3, fixed while open
  int open_indexes = 0;            // index files 1..open_indexes are open
  std::unique_ptr<HostLock> lock;  // the exclusive lock, from before the marker to after it
};

// The records-in number as a record's tag: `input_name`, " Rec: " and `n`
// right-aligned in 4 and cut to its first 4 digits.
std::string RecordTag(std::string_view input_name, int32_t n);

// First takes the database's exclusive lock (database_lock.h): when
// another process holds it, ends the program with kDatabaseBusyCode and a
// line naming that process, and when a database file may have been planted
// by another user, with exit code 99, having touched nothing. Then, when
// the open marker (open_marker.h) is there, rebuilds the index files from
// the data file (RebuildIndexes; "Rebuilt  : " lines at the notice row and
// a line for standard error). Otherwise makes the checks that cost nothing
// (QuickCheck) and, unless the files are as the last clean close left them
// (close_record.h), the integrity check with content (ContentProblem); when
// one fails, ends the program with kDamagedDatabaseCode and a line pointing
// to --repair-db, having written nothing. An index file missing beside
// stored records is then rebuilt as after a marker, and a partial last
// record of the data file is noted on standard error (the next record
// stored takes its place). Then places the marker and opens the data file
// path + ".DBT" (record size 91) or, when it cannot be opened, creates it
// (a creation that fails leaves no data file); then opens index files 1 to
// the index count, creating (with a "Creating : " line at the notice row)
// each one that cannot be opened and every one when the data file was just
// created. Leaves `db` open with description 0's key text the input name.
// An open database is closed first. A data file that can be neither opened
// nor created ends the program with exit code 99 and a line naming the file
// and the reason. An index file that cannot be created ends it through the
// store's fatal report. The settings give the index count and the
// database path; `host` the files, the lock, the notice rows and standard
// error.
void OpenUsedDatabase(Platform& host, const HelpSettings& settings, std::string_view input_name,
                      UsedDatabase& db);

// Fills the new record from the record's field values (they are final)
// and makes each key text the value of its key's field in capitals, with
// no record found yet.
// REQUIRES: db is open.
void BuildUsedRecord(const DecisionRecord& rec, UsedDatabase& db);

// Stores the new record in the data file and adds its key texts (its ID,
// VIN and deal number in capitals, empty ones too) to the indexes; the
// current record number becomes its record number and description 0's key
// text `input_name`.
// REQUIRES: db is open.
void AddUsedRecord(std::string_view input_name, UsedDatabase& db);

// Closes the data file, then index files 1 to the index count (each written
// back and synced to the disk), then removes the open marker. Nothing when
// the database is not open. The indexes are complete on disk only after it.
// This is the one clean close, for every way a run ends that lets code run:
// the end of the run, a confirmed abort or a fault (the driver's EndEarly)
// and a signal turned into an orderly end; it does file I/O, so it must not be
// called from within a signal handler itself. A store failure on the way
// raises the store's fault and leaves the marker, so the next run rebuilds
// the indexes; after a store failure (Store::failed) nothing is written at
// all. A clean close writes the close record (close_record.h) before the
// marker goes. The lock goes last.
void CloseUsedDatabase(UsedDatabase& db);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_USED_DATABASE_H_
