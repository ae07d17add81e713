#ifndef FERRULE_DUPDB_CLOSE_RECORD_H_
#define FERRULE_DUPDB_CLOSE_RECORD_H_

// The close record: PATH.CLS, written by a run's clean close, says what the
// database files were at that moment (for each its place on the disk, size,
// the times of its last write and last change and a digest of its bytes,
// or that it was not there; close_record.cc gives the layout). A run that
// finds the files as the record says knows that nothing changed them since
// a run left them sound; any other state (an edit, a copy, a restore, a
// repair, a file gone or planted, bytes changed on the disk itself, no
// record at all) costs the next run the integrity check with content
// before its first decision.
//
// The change time is kept by the file system and cannot be set back by a
// program, so an edit shows even when it keeps the size and the write time;
// it cannot tell an edit within the file system's clock step of the close
// itself (a few milliseconds). What passes no file system call (a bad
// sector, a block-level restore) keeps every time: the digest tells that.
// It costs reading the four files once at the close and once at the next
// opening (when everything else matches).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "dupdb/database_files.h"
#include "platform/platform.h"

namespace ferrule {

// True when the close record is there and the four database files are as
// it says.
bool UnchangedSinceCleanClose(Platform& host, std::string_view db_path);

// The database files the closing process wrote, by their place on the
// disk, in the record's order (DBT, IX1, IX2, IX3); none for a file it did
// not hold open, or whose place its host cannot tell.
using HeldFiles = std::array<std::optional<FileIdentity>, 4>;

// Writes the close record for the files as they are now, replacing an
// earlier one; when that fails, none is left (the next run checks). Nor is
// one left when a file of `held` is no longer the one under its name (put
// in its place behind the process's back): the record vouches only for
// what the process wrote.
// REQUIRES: every database file is closed and synced.
void WriteCloseRecord(Platform& host, std::string_view db_path, const HeldFiles& held = {});

}  // namespace ferrule

#endif  // FERRULE_DUPDB_CLOSE_RECORD_H_
