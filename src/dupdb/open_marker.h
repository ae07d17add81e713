#ifndef FERRULE_DUPDB_OPEN_MARKER_H_
#define FERRULE_DUPDB_OPEN_MARKER_H_

// The open marker: while a run has the used-records database open for
// writing, the file PATH.OPN lies beside PATH.DBT and says so. It is placed,
// and on the disk, before any database file is changed, and it is removed
// only after every database file has been closed and synced. So a marker
// found by a run that has not opened the database itself means that an
// earlier run ended without closing it: its index pages may never have been
// written back, or only some of them.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace ferrule {

// PATH + ".OPN".
std::string OpenMarkerName(std::string_view db_path);

// True when the marker of `db_path` is there.
bool OpenMarkerThere(Platform& host, std::string_view db_path);

// Creates the marker exclusively (one already there is deleted first) and returns once it is on the
// disk: the file and its directory synced. Returns the DOS result; on failure no marker is there.
int PlaceOpenMarker(Platform& host, std::string_view db_path);

// Syncs the directory (so that database files created by the run are
// entered for good before the marker goes), deletes the marker and syncs the
// directory again. Returns the DOS result of the first step that failed;
// the marker may then still be there, which costs the next run a rebuild
// and loses nothing.
// REQUIRES: every database file is closed and synced.
int RemoveOpenMarker(Platform& host, std::string_view db_path);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_OPEN_MARKER_H_
