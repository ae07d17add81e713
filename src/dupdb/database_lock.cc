#include "dupdb/database_lock.h"

#include <iterator>

#include "dupdb/database_files.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

// An empty `holder` gives "in use by another process that reads it".
std::string InUse(std::string_view db_path, const std::string& holder) {
  return "ferrule: the used-records database " + std::string(db_path) + " is in use by " +
         (holder.empty() ? std::string("another process that reads it") : holder) +
         "; nothing was done";
}

}  // namespace

Problem LockUsedDatabase(Platform& host, std::string_view db_path, LockKind kind,
                         std::string_view what, std::unique_ptr<HostLock>* lock) {
  std::string holder;
  Status err = host.LockFile(LockFileName(db_path), kind, what, lock, &holder);
  // Where no lock file can be made, neither can the marker nor a data
  // file: the opening that follows says why.
  if (err.ok() || err.code() == kDosFileNotFound) return "";
  if (err.code() == kDosLockViolation) return Problem(err, InUse(db_path, holder));
  const std::string reason =
      err.code() == kDosInvalidFunction ? "its file system offers no locks"
      : err.code() == kDosAccessDenied && !host.UnsafeKind(LockFileName(db_path)).empty()
          ? host.UnsafeKind(LockFileName(db_path))
          : DosErrorName(err.code());
  return Problem(
      err, "ferrule: cannot lock " + LockFileName(db_path) + ": " + reason + "; nothing was done");
}

Problem MakeLockExclusive(std::string_view db_path, HostLock& lock) {
  // The host names no holder here, so the line blames a reader: other shared locks block this
  // step.
  return lock.MakeExclusive() ? "" : InUse(db_path, "");
}

Problem UnsafeDatabaseFile(Platform& host, std::string_view db_path) {
  std::string names[] = {DataFileNameOf(db_path),     IndexFileNameOf(db_path, 1),
                         IndexFileNameOf(db_path, 2), IndexFileNameOf(db_path, 3),
                         OpenMarkerName(db_path),     CloseRecordName(db_path)};
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string& name = names[i];
    std::string kind = host.UnsafeKind(name);
    // An index file that is no regular file would go on to the store's
    // create, as a missing one does, and end in its report; the data
    // file's opening says what it is itself.
    const bool index_file = i >= 1 && i <= 3;
    if (kind.empty() && index_file && !(kind = host.NonRegularKind(name)).empty())
      kind += ", not a regular file";
    if (!kind.empty())
      return "ferrule: " + name + ": " + kind + "; the used-records database " +
             std::string(db_path) + " is not used";
  }
  return "";
}

}  // namespace ferrule
