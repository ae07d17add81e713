// Locks through lock files: open file description locks (F_OFD_SETLK),
// which belong to the open file and not to the process, so that two opens
// of one lock file conflict even within one process, a shared lock turns
// exclusive in one step, and the lock goes when the file is closed, which
// the kernel does for a process however it ends.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/dos_error.h"
#include "platform/posix_files.h"

namespace ferrule {

namespace {

constexpr int kLockOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// A lock file is for its owner alone (and root): whoever may open it may
// lock it, and a shared lock needs no more than reading, so a lock file
// others could read would let any of them hold the database up.
constexpr mode_t kLockFileMode = 0600;

bool SetLock(int fd, short type) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool SameFile(int fd, const std::string& path) {
  struct stat open_st, path_st;
  return ::fstat(fd, &open_st) == 0 && ::lstat(path.c_str(), &path_st) == 0 &&
         open_st.st_dev == path_st.st_dev && open_st.st_ino == path_st.st_ino;
}

// "pid 1234 on host NAME: WHAT", the lock file's one line.
void WriteHolder(int fd, std::string_view what) {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  const std::string text =
      "pid " + std::to_string(::getpid()) + " on host " + host + ": " + std::string(what) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
}

std::string ReadHolder(int fd) {
  char buf[512];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  std::string text = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  if (size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
  return text;
}

class PosixLock : public HostLock {
 public:
  PosixLock(int fd, std::string path, std::string what, bool exclusive)
      : fd_(fd), path_(std::move(path)), what_(std::move(what)), exclusive_(exclusive) {}
  ~PosixLock() override {
    // The file goes while it is still locked exclusively, so a process that
    // opened it meanwhile finds, once it has its lock, that the name is no
    // longer that file, and tries again. A shared holder removes it only
    // when no other holds it.
    if ((exclusive_ || SetLock(fd_, F_WRLCK)) && SameFile(fd_, path_))
      (void)::unlink(path_.c_str());
    ::close(fd_);
  }

  bool MakeExclusive() override {
    if (!exclusive_) {
      if (!SetLock(fd_, F_WRLCK)) return false;
      exclusive_ = true;
      WriteHolder(fd_, what_);
    }
    return true;
  }

 private:
  int fd_;
  std::string path_;
  std::string what_;
  bool exclusive_;
};

}  // namespace

Status PosixFiles::Lock(std::string_view name, LockKind kind, std::string_view what,
                        std::unique_ptr<HostLock>* lock, std::string* holder) {
  lock->reset();
  holder->clear();
  const std::string path = Resolve(name);
  const bool exclusive = kind == LockKind::kExclusive;
  // The file may be removed by its last holder between the open and the
  // lock; a few tries see past that.
  for (int tries = 0; tries < 64; ++tries) {
    int fd = ::open(path.c_str(), kLockOpenFlags | O_RDWR | O_CREAT, kLockFileMode);
    // A reader may lock a file it can only read (a read-only file system,
    // another user's lock file).
    if (fd < 0 && !exclusive && (errno == EACCES || errno == EROFS))
      fd = ::open(path.c_str(), kLockOpenFlags | O_RDONLY);
    if (fd < 0) {
      const int err = errno;
      if (err == ELOOP) return HostError(kDosAccessDenied, err, "lock", path);
      // A directory that holds no lock file and cannot be given one (not
      // there, not writable): nothing can be written beside it either.
      struct stat st;
      if ((err == EACCES || err == EROFS || err == ENOENT || err == ENOTDIR) &&
          ::lstat(path.c_str(), &st) != 0)
        return HostError(kDosFileNotFound, err, "lock", path);
      return HostError(DosErrorFromErrno(err), err, "lock", path);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !UnsafeToWrite(st, path, false).empty()) {
      ::close(fd);
      return HostError(kDosAccessDenied, 0, "lock", path);
    }
    if ((st.st_mode & 077) != 0) {
      // Not a lock file this program made, but one that others may open or
      // write (left by an older program, or made by hand): whoever holds a
      // lock on it is none of ours, since no lock is taken on such a file.
      // Where the caller can make it its owner's alone, it is taken off the
      // name and a new one made, since others may have it open already.
      // Taking it first, where it can be had, keeps two processes that both
      // found it from each removing the other's new file.
      struct stat now;
      if (::fchmod(fd, st.st_mode & 0700) == 0 && ::fstat(fd, &now) == 0 &&
          (now.st_mode & 077) == 0) {
        if (!SetLock(fd, F_WRLCK))
          for (int wait = 0; SameFile(fd, path) && wait < 20; ++wait) ::usleep(5000);
        const bool removed = !SameFile(fd, path) || ::unlink(path.c_str()) == 0;
        ::close(fd);
        // One that cannot be removed (a directory the caller cannot write)
        // is not used either.
        if (!removed) return HostError(kDosAccessDenied, 0, "lock", path);
        continue;
      }
      // Another user's: not for the caller to hold, since that is how
      // one who is not among the database's owners would hold it up.
      if (st.st_uid != ::geteuid() && ::geteuid() != 0) {
        ::close(fd);
        return HostError(kDosAccessDenied, 0, "lock", path);
      }
      // The caller's own, on a file system that keeps no permissions
      // (where the mount says who may open what): taken as it is, unless
      // everybody may write it.
      if (!UnsafeToWrite(st, path, true).empty()) {
        ::close(fd);
        return HostError(kDosAccessDenied, 0, "lock", path);
      }
    }
    if (!SetLock(fd, exclusive ? F_WRLCK : F_RDLCK)) {
      const int err = errno;
      int result = kDosInvalidFunction;  // the file system has no locks
      if (err == EAGAIN || err == EACCES) {
        result = kDosLockViolation;
        struct flock held = {};
        held.l_type = F_WRLCK;
        held.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_GETLK, &held) == 0 && held.l_type == F_UNLCK) {
          // Let go in the meantime: try again.
          ::close(fd);
          continue;
        }
        if (held.l_type == F_WRLCK) {
          // A writer that has only just taken it writes its line at once.
          *holder = ReadHolder(fd);
          for (int wait = 0; holder->empty() && wait < 20; ++wait) {
            ::usleep(5000);
            *holder = ReadHolder(fd);
          }
          if (holder->empty()) *holder = "another process";
        }
      }
      ::close(fd);
      return HostError(result, err, "lock", path);
    }
    if (!SameFile(fd, path)) {
      ::close(fd);
      continue;
    }
    if (exclusive) WriteHolder(fd, what);
    *lock = std::make_unique<PosixLock>(fd, path, std::string(what), exclusive);
    return Status::Ok();
  }
  return HostError(kDosAccessDenied, 0, "lock", path);
}

}  // namespace ferrule
