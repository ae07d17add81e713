#ifndef FERRULE_PLATFORM_POSIX_FILES_H_
#define FERRULE_PLATFORM_POSIX_FILES_H_

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mutex.h"
#include "platform/platform.h"

namespace ferrule {

// The host's files seen the DOS way; shared by the terminal host and the
// scripted host. Relative names resolve against `base_dir` (the process's
// current directory when empty).
// What a file of type `mode` (st_mode) is when it is not a regular file:
// "a FIFO", "a directory", ...; empty for a regular file.
std::string KindOf(unsigned mode);

// Why the file `st`, in the directory of the host path `path`, may not be
// written: owned by another user (not root) or with a second hard link in
// a directory others can write, or (`in_place`) writable by others. Empty
// when it may.
std::string UnsafeToWrite(const struct stat& st, const std::string& path, bool in_place);

// True when following the host path `path`, as the kernel would, passes a
// symbolic link that another user made in a directory others can write:
// one owned neither by the caller nor by the directory's owner, the links
// the kernel's protection of sticky directories declines to follow. A
// directory counts as one others can write when its group or everybody
// may write it. *last_is_link says whether `path` itself names a link
// (one that may be followed).
bool PassesPlantedLink(const std::string& path, bool* last_is_link);

// The files held open for reading, and those created and held for writing,
// by their place on the disk, each with the host path it was opened by. A
// file to be created is never one of them under a second name (a hard
// link): emptying it would take a file from under its reader (the report as
// it is split, a listing as the run reads it), and two writers of one file
// would write over each other (two numbered line files, or an output and
// the log).
class FilesHeldOpen {
 public:
  using Place = std::pair<uint64_t, uint64_t>;  // device, inode
  struct Holder {
    std::string path;
    bool writing = false;
  };
  void Add(Place place, const Holder& holder);
  void Remove(Place place, const std::string& path);
  // Why `path`, at `place`, may not be created: "the same file as NAME,
  // which is being read" (or "written", when NAME is another name); empty
  // when it may.
  std::string Conflict(Place place, const std::string& path);

 private:
  Mutex mutex_;
  std::multimap<Place, Holder> held_ FERRULE_GUARDED_BY(mutex_);
};

class PosixFiles {
 public:
  explicit PosixFiles(std::string base_dir = {});

  // Opens regular files only: anything else (a FIFO, a device, a directory)
  // is refused with kDosAccessDenied at once, without waiting for a FIFO's
  // other end.
  Status Open(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file);
  // See Platform::NonRegularKind.
  std::string NonRegularKind(std::string_view name);
  // See Platform::UnsafeKind.
  std::string UnsafeKind(std::string_view name);
  // See Platform::PlantedLinkKind.
  std::string PlantedLinkKind(std::string_view name);
  // See Platform::LockFile.
  Status Lock(std::string_view name, LockKind kind, std::string_view what,
              std::unique_ptr<HostLock>* lock, std::string* holder);
  Status Delete(std::string_view name);
  Status SyncDirectory(std::string_view name);
  Status Rename(std::string_view from, std::string_view to);
  std::vector<std::string> Find(std::string_view pattern, size_t limit);
  std::string CurrentDirectory();

  // The host path a DOS name stands for, with the letter-case fallback for
  // names that exist only in another case.
  std::string Resolve(std::string_view name);

  // The permissions a file the program creates is given (before the
  // umask): read and write for its owner; for the group and for everybody
  // else what every file read so far grants them too, so that no output
  // is more readable than the report, the listings or the help file it is
  // made from. Never more than read and write for the group and read for
  // everybody else.
  unsigned CreationMode() const { return created_mode_; }

 private:
  // A file read, of permissions `mode`: what it keeps from its group or
  // from everybody, the files made after it keep from them too.
  void KeepReadersOf(unsigned mode);

  std::string base_dir_;
  unsigned created_mode_ = 0664;
  std::shared_ptr<FilesHeldOpen> held_open_ = std::make_shared<FilesHeldOpen>();
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_POSIX_FILES_H_
