#include "dupdb/decision_steps.h"

#include <array>

#include "core/console.h"

namespace ferrule {

namespace {

IndexDescription& Desc(UsedDatabase& db, int d) { return db.desc[static_cast<size_t>(d)]; }

// Walks index `a` onward from where its lookup left the cursor, over the
// entries that share description a's key text, for one on `record`. Every
// stored record has one entry in each index, so a damaged index that keeps
// returning the same key text is left after as many entries as there are
// records.
bool WalkSameKey(UsedDatabase& db, int a, int32_t record) {
  IndexDescription& desc = Desc(db, a);
  int32_t number = 0;
  std::string key;
  for (int32_t walked = 0; walked < db.data.record_count; ++walked) {
    if (!NextKey(db.store, desc.index, number, key) || key != desc.key) return false;
    if (number == record) {
      desc.found = number;
      return true;
    }
  }
  return false;
}

}  // namespace

bool KeyFound(const UsedDatabase& db, int d) {
  return d >= 1 && d <= db.index_count && db.desc[static_cast<size_t>(d)].found > 0;
}

void ReadRecordOfKey(UsedDatabase& db, int d) {
  if (!KeyFound(db, d)) {
    db.old_record = UsedRecord{};
    return;
  }
  std::array<uint8_t, kUsedRecordSize> bytes{};
  GetRec(db.store, db.data, Desc(db, d).found, bytes);
  db.old_record = UsedRecord::Decode(bytes);
}

bool FindInIndex(UsedDatabase& db, int d) {
  IndexDescription& desc = Desc(db, d);
  const size_t room = static_cast<size_t>(KeyRoom(d));
  if (desc.key.size() > room) desc.key.resize(room);
  return FindKey(db.store, desc.index, desc.found, desc.key);
}

bool ScanPair(UsedDatabase& db, int a, int b) {
  return WalkSameKey(db, a, Desc(db, b).found) || WalkSameKey(db, b, Desc(db, a).found);
}

}  // namespace ferrule
