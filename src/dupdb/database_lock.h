#ifndef FERRULE_DUPDB_DATABASE_LOCK_H_
#define FERRULE_DUPDB_DATABASE_LOCK_H_

// One writer at a time. Every process that changes the used-records
// database (a run with it on, --repair-db, --forget-run, a --check-db that
// rebuilds) holds its exclusive lock for as long as it has the files open;
// one that only reads (--check-db, --dump-db, --find-db) a shared one. A
// process that cannot have its lock touches no file of the database. The
// lock is taken through the lock file PATH.LCK beside the data file, which
// lies there only while the lock is held (and after a process that held it
// was killed: it is then no more than a file, and the next process takes
// the lock as usual). So an open marker whose lock nobody holds was left
// behind by a process that did not end.

#include <memory>
#include <string>
#include <string_view>

#include "dupdb/database_files.h"
#include "dupdb/problem.h"
#include "platform/platform.h"

namespace ferrule {

// The exit code of a process refused because another holds the lock.
inline constexpr int kDatabaseBusyCode = 97;

// Takes the lock of `db_path` for `what` ("a run", "--repair-db", ...),
// never waiting. Returns no problem with *lock held, or the line for
// standard error (without the exit code) saying which process holds it.
// Where no lock file can be made (a directory that is not there, or that
// cannot be written), returns no problem and no lock: nothing can be
// changed there.
Problem LockUsedDatabase(Platform& host, std::string_view db_path, LockKind kind,
                         std::string_view what, std::unique_ptr<HostLock>* lock);

// The shared lock made exclusive, for a --check-db that must rebuild: no
// problem, or the line saying why not.
Problem MakeLockExclusive(std::string_view db_path, HostLock& lock);

// A file of the database (data file, index files, marker) that another
// user may have planted or can change, or an index file that is no regular
// file (a FIFO, a directory), so that it is not used: the line
// for standard error (without the exit code), or no problem when there is
// none.
Problem UnsafeDatabaseFile(Platform& host, std::string_view db_path);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DATABASE_LOCK_H_
