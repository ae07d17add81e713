#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_map.h"

namespace ferrule {

namespace {

// Writes all n bytes of `buf` through `write_some(p, left, done)`, one
// write(2)-like call for the `left` bytes at `p` (`done` written before
// them), through short and interrupted writes. A disk that takes no byte
// more is kDosDiskWrite; the errno is the host's, or 0 when it took none
// without saying why.
template <typename WriteSome>
int WriteWhole(const void* buf, size_t n, WriteSome write_some, int* host_errno) {
  const char* p = static_cast<const char*>(buf);
  size_t done = 0;
  while (done < n) {
    const ssize_t w = write_some(p + done, n - done, done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      *host_errno = w < 0 ? errno : 0;
      return kDosDiskWrite;
    }
    done += static_cast<size_t>(w);
  }
  return kDosOk;
}

FilesHeldOpen::Place PlaceOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

class PosixFile : public HostFile {
 public:
  PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  // A file read, or created to be written, counted among `held_open`
  // until it is closed.
  PosixFile(int fd, std::string name, std::shared_ptr<FilesHeldOpen> held_open,
            FilesHeldOpen::Place place, bool writing)
      : fd_(fd), name_(std::move(name)), held_open_(std::move(held_open)), place_(place) {
    held_open_->Add(place_, {name_, writing});
  }
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (held_open_) held_open_->Remove(place_, name_);
  }

  Status Read(void* buf, size_t n, size_t* got) override {
    *got = 0;
    for (;;) {
      ssize_t r = ::read(fd_, buf, n);
      if (r >= 0) {
        *got = static_cast<size_t>(r);
        return Status::Ok();
      }
      if (errno != EINTR) return Failed(kDosDiskRead, errno, "read");
    }
  }

  Status Write(const void* buf, size_t n) override {
    int host_errno = 0;
    const int code = WriteWhole(
        buf, n, [this](const char* p, size_t left, size_t) { return ::write(fd_, p, left); },
        &host_errno);
    return code == kDosOk ? Status::Ok() : Failed(code, host_errno, "write");
  }

  // One call each, for the store's record reads and writes.
  Status ReadAt(uint64_t offset, void* buf, size_t n, size_t* got) override {
    *got = 0;
    for (;;) {
      ssize_t r = ::pread(fd_, buf, n, static_cast<off_t>(offset));
      if (r >= 0) {
        *got = static_cast<size_t>(r);
        return Status::Ok();
      }
      if (errno != EINTR) return Failed(kDosDiskRead, errno, "read");
    }
  }

  Status WriteAt(uint64_t offset, const void* buf, size_t n) override {
    int host_errno = 0;
    const int code = WriteWhole(
        buf, n,
        [this, offset](const char* p, size_t left, size_t done) {
          return ::pwrite(fd_, p, left, static_cast<off_t>(offset + done));
        },
        &host_errno);
    return code == kDosOk ? Status::Ok() : Failed(code, host_errno, "write");
  }

  Status Seek(uint64_t offset) override {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
      return Failed(kDosDiskRead, errno, "seek in");
    return Status::Ok();
  }

  Status Size(uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Failed(kDosDiskRead, errno, "stat");
    *size = static_cast<uint64_t>(st.st_size);
    return Status::Ok();
  }

  Status Identity(FileIdentity* identity) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Failed(kDosDiskRead, errno, "stat");
    identity->device = static_cast<uint64_t>(st.st_dev);
    identity->inode = static_cast<uint64_t>(st.st_ino);
    identity->size = static_cast<uint64_t>(st.st_size);
    identity->modified_ns =
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    identity->changed_ns =
        static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return Status::Ok();
  }

  Status NextData(uint64_t from, uint64_t* at) override {
    uint64_t size = 0;
    if (Status s = Size(&size); !s.ok()) return s;
    *at = from;
    if (from >= size) {
      *at = size;
      return Status::Ok();
    }
    const off_t found = ::lseek(fd_, static_cast<off_t>(from), SEEK_DATA);
    if (found >= 0) {
      *at = static_cast<uint64_t>(found);
    } else if (errno == ENXIO) {
      *at = size;  // only a hole from here to the end
    }
    // Any other error (a file system without holes): the data is at `from`.
    return Status::Ok();
  }

  Status Map(uint64_t size, std::unique_ptr<HostMap>* map) override {
    const int code = MapFileBytes(fd_, size, map);
    return code == kDosOk ? Status::Ok() : Failed(code, 0, "map");
  }

  Status Reserve(uint64_t offset, uint64_t n) override {
    // Room kept beside the file's size is not held to the file-size limit
    // (ulimit -f), which only a write meets: room past it is no room, or a
    // write into it would fail after all.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        offset + n > static_cast<uint64_t>(limit.rlim_cur))
      return Failed(kDosDiskWrite, EFBIG, "reserve room for");
    int err = EINTR;
    while (err == EINTR)
      err = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                        static_cast<off_t>(n)) == 0
                ? 0
                : errno;
    if (err == 0) return Status::Ok();
    if (err == ENOSPC || err == EDQUOT) return Failed(kDosDiskWrite, err, "reserve room for");
    // A file system that cannot, or a read-only file.
    return Failed(kDosInvalidFunction, err, "reserve room for");
  }

  Status Truncate(uint64_t size) override {
    uint64_t now = 0;
    if (Status s = Size(&now); !s.ok()) return s;
    if (size > now) return Failed(kDosInvalidAccess, 0, "lengthen");
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
      return Failed(kDosDiskWrite, errno, "truncate");
    return Status::Ok();
  }

  Status Sync() override {
    for (;;) {
      if (::fsync(fd_) == 0) return Status::Ok();
      if (errno != EINTR) return Failed(kDosDiskWrite, errno, "sync");
    }
  }

  Status Close() override {
    int fd = fd_;
    fd_ = -1;
    if (held_open_) held_open_->Remove(place_, name_);
    held_open_.reset();
    if (fd < 0) return Failed(kDosFileNotOpen, 0, "close");
    if (::close(fd) != 0) return Failed(kDosDiskWrite, errno, "close");
    return Status::Ok();
  }

 private:
  Status Failed(int code, int host_errno, std::string_view what) const {
    return HostError(code, host_errno, what, name_);
  }

  int fd_;
  std::string name_;  // the host path it was opened by
  std::shared_ptr<FilesHeldOpen> held_open_;
  FilesHeldOpen::Place place_;
};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Finds an entry of `dir` whose name equals `name` but for letter case.
bool FindCaseless(const std::string& dir, const std::string& name, std::string* found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      *found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

// The directory part of a host path ("." for a bare name).
std::string DirectoryPart(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A directory that a user other than its owner may write: through its
// group as much as through the write bit for all. Whoever the group's
// members are, it counts: the system cannot say for sure that the caller
// is its only member (a group's members are those /etc/group lists, every
// user whose primary group it is, and those a directory service adds).
bool SharedDirectoryMode(unsigned mode) { return (mode & (S_IWGRP | S_IWOTH)) != 0; }

bool DirectoryOthersWrite(const std::string& path) {
  struct stat dir;
  return ::stat(DirectoryPart(path).c_str(), &dir) == 0 && SharedDirectoryMode(dir.st_mode);
}

std::string JoinPath(const std::string& dir, const std::string& part) {
  return dir == "/" ? "/" + part : dir + "/" + part;
}

// The components of `path` pushed onto `todo` so that the first comes
// off its back first.
void PushComponents(std::string_view path, std::vector<std::string>* todo) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > pos) parts.emplace_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  todo->insert(todo->end(), parts.rbegin(), parts.rend());
}

// A name that differs only in letter case is taken for the one asked for
// only when no other user can have put it there: the user's own file, or
// one in a directory that others cannot write.
bool CaseMatchTrusted(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  return st.st_uid == ::geteuid() || !DirectoryOthersWrite(path);
}

// DOS tells a missing directory (3) from a missing file (2); the host
// says ENOENT for both. `what` was done to `path`.
Status OpenError(int err, const std::string& path, std::string_view what) {
  if (err == ENOENT) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st;
      std::string dir = path.substr(0, slash);
      if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return HostError(kDosPathNotFound, err, what, path);
    }
  }
  return HostError(DosErrorFromErrno(err), err, what, path);
}

}  // namespace

std::string KindOf(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return {};
    case S_IFIFO: return "a FIFO";
    case S_IFDIR: return "a directory";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    default: return "a special file";
  }
}

bool PassesPlantedLink(const std::string& path, bool* last_is_link) {
  *last_is_link = false;
  if (path.empty()) return false;
  std::vector<std::string> todo;
  PushComponents(path, &todo);
  std::string done = path[0] == '/' ? "/" : ".";
  int links = 0;
  while (!todo.empty()) {
    const std::string part = std::move(todo.back());
    todo.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      // What `done` names holds no link, so its parent is the text's.
      if (done == "." || done.ends_with("/.."))
        done += "/..";
      else if (done != "/")
        done = DirectoryPart(done);
      continue;
    }
    const std::string candidate = JoinPath(done, part);
    struct stat st;
    if (::lstat(candidate.c_str(), &st) != 0) return false;  // the open says why
    if (!S_ISLNK(st.st_mode)) {
      done = candidate;
      continue;
    }
    if (++links > 40) return false;  // the open ends with "too many links"
    if (todo.empty()) *last_is_link = true;
    struct stat dir;
    if (::stat(done.c_str(), &dir) == 0 && SharedDirectoryMode(dir.st_mode) &&
        st.st_uid != ::geteuid() && st.st_uid != dir.st_uid)
      return true;
    char target[4096];
    const ssize_t n = ::readlink(candidate.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return false;
    const std::string_view to(target, static_cast<size_t>(n));
    if (to[0] == '/') done = "/";
    PushComponents(to, &todo);
  }
  return false;
}

std::string UnsafeToWrite(const struct stat& st, const std::string& path, bool in_place) {
  if (in_place && (st.st_mode & S_IWOTH) != 0) return "writable by other users";
  if (!DirectoryOthersWrite(path)) return {};
  if (st.st_uid != ::geteuid() && st.st_uid != 0)
    return "owned by another user in a directory others can write";
  if (st.st_nlink > 1) return "a second link to a file, in a directory others can write";
  return {};
}

void FilesHeldOpen::Add(Place place, const Holder& holder) {
  MutexLock hold(mutex_);
  held_.emplace(place, holder);
}

void FilesHeldOpen::Remove(Place place, const std::string& path) {
  MutexLock hold(mutex_);
  auto [from, to] = held_.equal_range(place);
  for (auto it = from; it != to; ++it) {
    if (it->second.path != path) continue;
    held_.erase(it);
    return;
  }
}

std::string FilesHeldOpen::Conflict(Place place, const std::string& path) {
  MutexLock hold(mutex_);
  auto [from, to] = held_.equal_range(place);
  for (auto it = from; it != to; ++it) {
    const Holder& holder = it->second;
    // A file written again under its own name is the program's own doing.
    if (holder.writing && holder.path == path) continue;
    return "the same file as " + holder.path + ", which is being " +
           (holder.writing ? "written" : "read");
  }
  return {};
}

PosixFiles::PosixFiles(std::string base_dir) : base_dir_(std::move(base_dir)) {}

std::string PosixFiles::Resolve(std::string_view name) {
  std::string path = HostPathOf(name);
  if (!path.empty() && path[0] != '/' && !base_dir_.empty()) path = base_dir_ + "/" + path;
  if (path.empty() || Exists(path)) return path;
  // Walk the components, taking each as it is where it exists and in the
  // case the disk has it where only that exists.
  std::string done = path[0] == '/' ? "/" : "";
  size_t pos = path[0] == '/' ? 1 : 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    if (!part.empty()) {
      std::string candidate = done + part;
      std::string found;
      if (!Exists(candidate) && FindCaseless(done, part, &found) && CaseMatchTrusted(done + found))
        candidate = done + found;
      done = candidate;
      if (slash < path.size()) done += '/';
    }
    pos = slash + 1;
  }
  return done;
}

Status PosixFiles::Open(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) {
  file->reset();
  if (name.empty()) return HostError(kDosFileNotFound, 0, "open", name);
  std::string path = Resolve(name);
  // No file is reached through a link another user made where others can
  // write: read, it would hand the program a file that user may not read
  // (and the outputs would copy it out); written, it would send the bytes
  // anywhere.
  bool last_is_link = false;
  if (PassesPlantedLink(path, &last_is_link))
    return HostError(kDosAccessDenied, 0, "open (planted link)", path);
  // A file to be written is never reached through a link: one planted in
  // a shared directory would send the bytes to a file outside it. A file
  // to be read is opened as the walk above found it, so that a link put
  // in its place since is not followed.
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead: flags |= O_RDONLY | (last_is_link ? 0 : O_NOFOLLOW); break;
    case OpenMode::kReadWrite: flags |= O_RDWR | O_NOFOLLOW; break;
    // Emptied only once it is known to be a file the program may write.
    case OpenMode::kCreate: flags |= O_RDWR | O_CREAT | O_NOFOLLOW; break;
    case OpenMode::kCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
  }
  // Not blocking: opening a FIFO would otherwise wait for its other end.
  // Not a controlling terminal: a terminal device named as a file must not
  // become the program's terminal before it is refused.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, created_mode_);
  if (fd < 0) {
    int err = errno;
    if (err == ELOOP || (mode != OpenMode::kRead && err == EEXIST))
      return HostError(kDosAccessDenied, err, "open", path);
    // A socket cannot be opened at all (ENXIO); it is refused as what it is.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return HostError(kDosAccessDenied, err, "open", path);
    return OpenError(err, path, "open");
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return HostError(DosErrorFromErrno(err), err, "stat", path);
  }
  // Every file the program reads or writes is a regular file: a FIFO, a
  // device or a directory would hang a read, swallow the output or fail
  // later in odd ways.
  if (!S_ISREG(st.st_mode) ||
      (mode != OpenMode::kRead && !UnsafeToWrite(st, path, false).empty()) ||
      (mode == OpenMode::kCreate && !held_open_->Conflict(PlaceOf(st), path).empty())) {
    ::close(fd);
    return HostError(kDosAccessDenied, 0, "open (not a file it may use)", path);
  }
  if (mode == OpenMode::kCreate && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    int err = errno;
    ::close(fd);
    return HostError(DosErrorFromErrno(err), err, "empty", path);
  }
  if (mode == OpenMode::kRead) {
    KeepReadersOf(st.st_mode);
  } else if (mode == OpenMode::kCreate) {
    // An earlier file of the name, emptied: it is given no more readers
    // than a new one would have. Where the caller may not (the file is
    // another user's), its owner chose who reads it.
    const unsigned extra = st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH) & ~created_mode_;
    if (extra != 0) (void)::fchmod(fd, st.st_mode & 07777 & ~extra);
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) {
    int err = errno;
    ::close(fd);
    return HostError(DosErrorFromErrno(err), err, "open", path);
  }
  if (mode == OpenMode::kRead || mode == OpenMode::kCreate)
    *file =
        std::make_unique<PosixFile>(fd, path, held_open_, PlaceOf(st), mode == OpenMode::kCreate);
  else
    *file = std::make_unique<PosixFile>(fd, path);
  return Status::Ok();
}

void PosixFiles::KeepReadersOf(unsigned mode) {
  if ((mode & S_IRGRP) == 0) created_mode_ &= ~static_cast<unsigned>(S_IRGRP | S_IWGRP);
  if ((mode & S_IROTH) == 0) created_mode_ &= ~static_cast<unsigned>(S_IROTH);
}

std::string PosixFiles::UnsafeKind(std::string_view name) {
  if (name.empty()) return {};
  const std::string path = Resolve(name);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  bool last_is_link = false;
  if (PassesPlantedLink(path, &last_is_link)) return kPlantedLinkKind;
  if (!S_ISREG(st.st_mode)) return {};
  if (std::string held = held_open_->Conflict(PlaceOf(st), path); !held.empty()) return held;
  return UnsafeToWrite(st, path, true);
}

std::string PosixFiles::PlantedLinkKind(std::string_view name) {
  bool last_is_link = false;
  return !name.empty() && PassesPlantedLink(Resolve(name), &last_is_link) ? kPlantedLinkKind
                                                                          : std::string();
}

std::string PosixFiles::NonRegularKind(std::string_view name) {
  if (name.empty()) return {};
  struct stat st;
  if (::stat(Resolve(name).c_str(), &st) != 0) return {};
  return KindOf(st.st_mode);
}

Status PosixFiles::Delete(std::string_view name) {
  std::string path = Resolve(name);
  return ::unlink(path.c_str()) == 0 ? Status::Ok() : OpenError(errno, path, "delete");
}

Status PosixFiles::SyncDirectory(std::string_view name) {
  std::string path = Resolve(name);
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? (base_dir_.empty() ? "." : base_dir_)
                    : slash == 0               ? "/"
                                               : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return OpenError(errno, path, "open the directory of");
  Status result;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot sync a directory; their entries are then
    // as safe as they get.
    if (errno != EINVAL && errno != EROFS) result = HostError(kDosDiskWrite, errno, "sync", dir);
    break;
  }
  ::close(fd);
  return result;
}

Status PosixFiles::Rename(std::string_view from, std::string_view to) {
  std::string from_path = Resolve(from);
  std::string to_path = Resolve(to);
  int fd = ::open(from_path.c_str(), O_RDONLY);
  if (fd < 0) return OpenError(errno, from_path, "open to rename");
  int synced = ::fsync(fd);
  int sync_errno = errno;
  ::close(fd);
  if (synced != 0) return OpenError(sync_errno, from_path, "sync to rename");
  return ::rename(from_path.c_str(), to_path.c_str()) == 0 ? Status::Ok()
                                                           : OpenError(errno, to_path, "rename to");
}

std::vector<std::string> PosixFiles::Find(std::string_view pattern, size_t limit) {
  std::string host = HostPathOf(pattern);
  size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos ? "" : host.substr(0, slash + 1);
  std::string name_pattern = slash == std::string::npos ? host : host.substr(slash + 1);
  std::string dir_path = dir.empty() ? (base_dir_.empty() ? "." : base_dir_) : Resolve(dir);
  std::vector<std::string> names;
  DIR* d = ::opendir(dir_path.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;  // hidden, like . and ..
    std::string full = dir_path + "/" + e->d_name;
    struct stat st;
    if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (DosWildcardMatch(name_pattern, e->d_name)) names.emplace_back(e->d_name);
  }
  ::closedir(d);
  // Directory order differs between file systems; sorted, a listing is the
  // same on every machine.
  std::sort(names.begin(), names.end());
  if (names.size() > limit) names.resize(limit);
  return names;
}

std::string PosixFiles::CurrentDirectory() {
  std::string dir = base_dir_;
  if (dir.empty() || dir[0] != '/') {
    char buf[4096];
    std::string cwd = ::getcwd(buf, sizeof buf) ? buf : "/";
    dir = dir.empty() ? cwd : cwd + "/" + dir;
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return DosPathOf(dir == "/" ? "" : dir);
}

}  // namespace ferrule
