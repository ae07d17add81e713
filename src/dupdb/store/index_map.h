#ifndef FERRULE_DUPDB_STORE_INDEX_MAP_H_
#define FERRULE_DUPDB_STORE_INDEX_MAP_H_

// An index file's pages read in place through a read-only map of the file,
// so that a page the page stack does not hold costs no call of the host:
// the stack then holds the pages a run changes, and the operating system's
// file cache the rest. Writes still go through PutRec (a full disk is met
// at the write, as always); the map shows them.
//
// The map covers only what the file holds, as far as this handle has
// written it; a page beyond it is read with GetRec, whose report covers a
// page past the end. A file found shorter than that, when mapped or while
// mapped, was cut behind the program's back: "Index File damaged".

#include <cstdint>

#include "dupdb/store/store.h"

namespace ferrule {

// The packed bytes of page `number` in the map, found sound (a page that is
// not ends through the fatal report, as a page read is); nullptr when the
// page lies beyond what may be mapped, or the host has no maps: the caller
// reads it. REQUIRES: number > 0.
const uint8_t* MappedPage(Store& store, IndexFileHandle& index, int32_t number);

// Ends through the fatal report ("Index File damaged") when the file was
// found cut shorter than its map; after a search, before its result is
// used, as the bytes past the cut read as zeros.
void CheckMapWhole(Store& store, IndexFileHandle& index);

// Lets the maps go (closing, or a handle opened for another file).
void DropMap(IndexFileHandle& index);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_INDEX_MAP_H_
