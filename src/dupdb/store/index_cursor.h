#ifndef FERRULE_DUPDB_STORE_INDEX_CURSOR_H_
#define FERRULE_DUPDB_STORE_INDEX_CURSOR_H_

// Steps of the index cursor that searching and insertion share.

#include <cstdint>
#include <string>

#include "dupdb/store/store.h"

namespace ferrule {

// Cuts the caller's key text to the index's key length.
void CutKey(const IndexFileHandle& index, std::string& key);

// Descends one level: depth + 1, and the new level stands before the first
// item of `page`. A page already on the path from the root is a cycle of
// child pages and ends through the fatal report ("Index File damaged"), so
// no descent can run forever and the cursor never outgrows the file.
void PushLevel(Store& store, IndexFileHandle& index, int32_t page);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_INDEX_CURSOR_H_
