/* peer_lmdb: the used-records database's work on LMDB, as a yardstick for
 * whole runs with the database on.
 *
 *   peer_lmdb [--held] KEYFILE DATABASE
 *
 * One write transaction. Four named databases in the file DATABASE: the
 * records by number, and one index per key (customer ID, VIN, deal number)
 * holding record numbers, duplicates allowed. For each record of KEYFILE:
 * three lookups and one insert (the 91-byte record and its three index
 * entries). --held: the database is already filled; three lookups per
 * record and the record found read back, nothing inserted. Prints the
 * records and the keys found. */
#include <lmdb.h>
#include <stdint.h>

#include "peer_keys.h"

static void Check(int rc, const char* what) {
  if (rc != MDB_SUCCESS) PeerFail(what, mdb_strerror(rc));
}

int main(int argc, char** argv) {
  int held = argc > 1 && strcmp(argv[1], "--held") == 0;
  if (argc != 3 + held) {
    fprintf(stderr, "usage: peer_lmdb [--held] KEYFILE DATABASE\n");
    return 2;
  }
  struct PeerKeys k = PeerReadKeys(argv[1 + held]);
  const char* path = argv[2 + held];
  if (!held) {
    char lock[4096];
    snprintf(lock, sizeof lock, "%s-lock", path);
    remove(path);
    remove(lock);
  }
  MDB_env* env = NULL;
  Check(mdb_env_create(&env), "env");
  Check(mdb_env_set_maxdbs(env, 4), "maxdbs");
  Check(mdb_env_set_mapsize(env, (size_t)1 << 36), "mapsize");  // room, not memory
  Check(mdb_env_open(env, path, MDB_NOSUBDIR, 0644), "open");
  MDB_txn* txn = NULL;
  Check(mdb_txn_begin(env, NULL, 0, &txn), "begin");
  MDB_dbi records, index[3];
  static const char* const kNames[3] = {"cid", "vin", "deal"};
  Check(mdb_dbi_open(txn, "records", MDB_CREATE | MDB_INTEGERKEY, &records), "records");
  for (int i = 0; i < 3; ++i)
    Check(mdb_dbi_open(txn, kNames[i], MDB_CREATE | MDB_DUPSORT | MDB_DUPFIXED, &index[i]),
          kNames[i]);
  long found = 0;
  unsigned char record[kPeerRecordSize];
  for (size_t r = 0; r < k.count; ++r) {
    const struct PeerKey* key = &k.keys[r];
    const char* text[3] = {key->id, key->vin, key->deal};
    uint64_t first = 0;
    for (int i = 0; i < 3; ++i) {
      if (strlen(text[i]) < 2) continue; /* as the database: no key */
      MDB_val mk = {strlen(text[i]), (void*)text[i]}, mv;
      int rc = mdb_get(txn, index[i], &mk, &mv);
      if (rc == MDB_SUCCESS) {
        ++found;
        if (!first) memcpy(&first, mv.mv_data, sizeof first);
      } else if (rc != MDB_NOTFOUND) {
        Check(rc, "get");
      }
    }
    if (held) {
      if (first) {
        MDB_val nk = {sizeof first, &first}, data;
        Check(mdb_get(txn, records, &nk, &data), "read");
        memcpy(record, data.mv_data, 1);
      }
      continue;
    }
    uint64_t number = r + 1;
    PeerMakeRecord(record, key, number);
    MDB_val nk = {sizeof number, &number}, data = {kPeerRecordSize, record};
    Check(mdb_put(txn, records, &nk, &data, MDB_APPEND), "put record");
    for (int i = 0; i < 3; ++i) {
      if (strlen(text[i]) < 2) continue;
      MDB_val mk = {strlen(text[i]), (void*)text[i]}, mv = {sizeof number, &number};
      Check(mdb_put(txn, index[i], &mk, &mv, 0), "put key");
    }
  }
  Check(mdb_txn_commit(txn), "commit");
  mdb_env_close(env);
  printf("%zu records, %ld keys found\n", k.count, found);
  return 0;
}
