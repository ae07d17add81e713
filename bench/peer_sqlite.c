/* peer_sqlite: the used-records database's work on SQLite with its
 * defaults, as a yardstick for whole runs with the database on.
 *
 *   peer_sqlite [--held] KEYFILE DATABASE
 *
 * One transaction. For each record of KEYFILE: three lookups (customer ID,
 * VIN, deal number) and one insert of the 91-byte record with its three
 * keys into a table with an index on each key. --held: the database is
 * already filled (a run without --held before); three lookups per record
 * and the record found read back, nothing inserted, as a second run that
 * finds every record. Prints the records and the keys found. */
#include <sqlite3.h>

#include "peer_keys.h"

static void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) PeerFail(what, sqlite3_errmsg(db));
}

int main(int argc, char** argv) {
  int held = argc > 1 && strcmp(argv[1], "--held") == 0;
  if (argc != 3 + held) {
    fprintf(stderr, "usage: peer_sqlite [--held] KEYFILE DATABASE\n");
    return 2;
  }
  struct PeerKeys k = PeerReadKeys(argv[1 + held]);
  const char* path = argv[2 + held];
  if (!held) remove(path);
  sqlite3* db = NULL;
  Check(db, sqlite3_open(path, &db), "open");
  if (!held)
    Check(db,
          sqlite3_exec(db,
                       "CREATE TABLE used(rec INTEGER PRIMARY KEY, cid TEXT, vin TEXT,"
                       " deal TEXT, data BLOB);"
                       "CREATE INDEX used_cid ON used(cid);"
                       "CREATE INDEX used_vin ON used(vin);"
                       "CREATE INDEX used_deal ON used(deal);",
                       NULL, NULL, NULL),
          "create");
  Check(db, sqlite3_exec(db, "BEGIN", NULL, NULL, NULL), "begin");
  static const char* const kFind[3] = {
      "SELECT rec FROM used WHERE cid = ? LIMIT 1",
      "SELECT rec FROM used WHERE vin = ? LIMIT 1",
      "SELECT rec FROM used WHERE deal = ? LIMIT 1",
  };
  sqlite3_stmt* find[3];
  for (int i = 0; i < 3; ++i)
    Check(db, sqlite3_prepare_v2(db, kFind[i], -1, &find[i], NULL), "prepare");
  sqlite3_stmt* insert = NULL;
  sqlite3_stmt* read = NULL;
  Check(db,
        sqlite3_prepare_v2(db, "INSERT INTO used(cid, vin, deal, data) VALUES(?, ?, ?, ?)", -1,
                           &insert, NULL),
        "prepare");
  Check(db, sqlite3_prepare_v2(db, "SELECT data FROM used WHERE rec = ?", -1, &read, NULL),
        "prepare");
  long found = 0;
  unsigned char record[kPeerRecordSize];
  for (size_t r = 0; r < k.count; ++r) {
    const struct PeerKey* key = &k.keys[r];
    const char* text[3] = {key->id, key->vin, key->deal};
    sqlite3_int64 first = 0;
    for (int i = 0; i < 3; ++i) {
      if (strlen(text[i]) < 2) continue; /* as the database: no key */
      sqlite3_bind_text(find[i], 1, text[i], -1, SQLITE_STATIC);
      if (sqlite3_step(find[i]) == SQLITE_ROW) {
        ++found;
        if (!first) first = sqlite3_column_int64(find[i], 0);
      }
      sqlite3_reset(find[i]);
    }
    if (held) {
      if (first) {
        sqlite3_bind_int64(read, 1, first);
        if (sqlite3_step(read) == SQLITE_ROW) memcpy(record, sqlite3_column_blob(read, 0), 1);
        sqlite3_reset(read);
      }
      continue;
    }
    PeerMakeRecord(record, key, r + 1);
    for (int i = 0; i < 3; ++i) sqlite3_bind_text(insert, i + 1, text[i], -1, SQLITE_STATIC);
    sqlite3_bind_blob(insert, 4, record, kPeerRecordSize, SQLITE_STATIC);
    Check(db, sqlite3_step(insert), "insert");
    sqlite3_reset(insert);
  }
  for (int i = 0; i < 3; ++i) sqlite3_finalize(find[i]);
  sqlite3_finalize(insert);
  sqlite3_finalize(read);
  Check(db, sqlite3_exec(db, "COMMIT", NULL, NULL, NULL), "commit");
  sqlite3_close(db);
  printf("%zu records, %ld keys found\n", k.count, found);
  return 0;
}
