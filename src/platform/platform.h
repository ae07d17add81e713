#ifndef FERRULE_PLATFORM_PLATFORM_H_
#define FERRULE_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/status.h"

namespace ferrule {

// Local calendar date and time of day.
struct DateTime {
  int year = 1990, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// One tone of a signal: a frequency in Hz for a duration in milliseconds.
struct Tone {
  int hz = 0;
  int ms = 0;
};

// What tells one state of a file from another without reading it: its
// place on the disk, its size and the times of its last write and of its
// last change of any kind (which no program can set back).
struct FileIdentity {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modified_ns = 0, changed_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A read-only view of a file's first bytes, made by HostFile::Map. It shows
// the file as it stands, writes made after it included. Bytes of it that the
// file no longer holds (a file cut shorter behind the program's back) read as
// zeros rather than ending the process, and Cut() says so from then on.
class HostMap {
 public:
  virtual ~HostMap() = default;
  virtual const uint8_t* data() const = 0;
  virtual size_t size() const = 0;
  virtual bool Cut() const = 0;
};

// An open file. Every operation returns its DOS error number as a Status:
// ok on success.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // Reads up to n bytes; *got is 0 at the end of the file.
  virtual Status Read(void* buf, size_t n, size_t* got) = 0;
  // Writes all n bytes or fails (101 when the disk takes fewer).
  virtual Status Write(const void* buf, size_t n) = 0;
  virtual Status Seek(uint64_t offset) = 0;
  // Read and Write at `offset`; where the position stands afterwards is
  // the implementation's (a file may do it in one call without moving it).
  virtual Status ReadAt(uint64_t offset, void* buf, size_t n, size_t* got) {
    *got = 0;
    if (Status s = Seek(offset); !s.ok()) return s;
    return Read(buf, n, got);
  }
  virtual Status WriteAt(uint64_t offset, const void* buf, size_t n) {
    if (Status s = Seek(offset); !s.ok()) return s;
    return Write(buf, n);
  }
  virtual Status Size(uint64_t* size) = 0;
  // Cuts the file to `size` bytes (a size beyond the end is refused).
  virtual Status Truncate(uint64_t size) = 0;
  // Returns once everything written to the file is on the disk itself, so
  // that it survives a power loss (101 when the disk cannot take it).
  virtual Status Sync() = 0;
  virtual Status Close() = 0;
  // The file's identity; 1 (invalid function) where the host cannot tell,
  // and the caller then takes the file for changed.
  virtual Status Identity(FileIdentity* identity) {
    (void)identity;
    return Status(1);
  }
  // The first offset at or after `from` that holds data, skipping a hole of
  // a sparse file (read as zeros); `from` itself where the host knows no
  // holes. At or past the end: the file's size.
  virtual Status NextData(uint64_t from, uint64_t* at) {
    *at = from;
    return Status::Ok();
  }
  // A read-only map of the file's first `size` bytes (size > 0), so that
  // reading them costs no call of the host. A size beyond the file's end is
  // refused with 12 (invalid access): no byte of a map lies past the file.
  // 1 (invalid function) where the host has no maps; the caller reads.
  virtual Status Map(uint64_t size, std::unique_ptr<HostMap>* map) {
    (void)size;
    map->reset();
    return Status(1);
  }
  // Sets disk room aside for bytes [offset, offset + n) without changing
  // the file's size, so that writes there cannot fail for want of room
  // (101 when the disk has not that room). 1 (invalid function) where the
  // host cannot; the caller then writes as it goes.
  virtual Status Reserve(uint64_t offset, uint64_t n) {
    (void)offset;
    (void)n;
    return Status(1);
  }
};

// A lock held through a lock file; destroying it lets the lock go.
class HostLock {
 public:
  virtual ~HostLock() = default;
  // Makes a shared lock exclusive in one step, never letting it go on the
  // way; false (the lock stays shared) when another process holds it too.
  virtual bool MakeExclusive() = 0;
};

enum class LockKind { kShared, kExclusive };

// What UnsafeKind says of a name reached through a symbolic link that
// another user made in a directory others can write; such a name is
// neither read nor written.
inline constexpr const char* kPlantedLinkKind =
    "a link another user made in a directory others can write";

// DOS's "lock violation": another process holds a lock that conflicts.
inline constexpr int kDosLockViolation = 33;

// A file opened to be written is never reached through a symbolic link,
// and never one that another user may have planted: in a directory that
// others can write, a file owned by another user (not root) or with a
// second hard link is refused with kDosAccessDenied. No file, read or
// written, is reached through a link another user made in a directory
// others can write (kPlantedLinkKind). Files are created with no write
// permission for others, and readable by the group or by everybody only
// where every file the program has read so far is.
enum class OpenMode {
  kRead,       // existing file, reading only
  kReadWrite,  // existing file, reading and writing
  kCreate,     // create, or empty an existing file; reading and writing
  kCreateNew,  // create a file that is not there (kDosAccessDenied if it is)
};

// Everything the program needs of the machine it runs on. File names are
// DOS names: backslashes separate directories, a drive prefix such as C: is
// accepted (every drive is the host's one file system), and a name that does
// not exist but differs only in letter case from one that does means that one.
// The time of day and the date: all a stage that stamps a record needs of
// the machine.
class Clock {
 public:
  virtual DateTime Now() = 0;

 protected:
  ~Clock() = default;
};

class Platform : public Clock {
 public:
  virtual ~Platform() = default;

  // --- Files -------------------------------------------------------------
  // On success stores the open file in *file and returns ok; otherwise
  // returns the DOS error number and leaves *file empty.
  virtual Status OpenFile(std::string_view name, OpenMode mode,
                          std::unique_ptr<HostFile>* file) = 0;
  // Files are regular files only: OpenFile refuses a FIFO, a device or a
  // directory with kDosAccessDenied, at once. This says what such a name
  // is ("a FIFO", "a directory", "a character device", ...), for the line
  // on standard error; empty for a regular file or a name not there.
  virtual std::string NonRegularKind(std::string_view name) = 0;
  // Why a name that is a regular file is refused for writing ("a symbolic
  // link", "owned by another user in a directory others can write", ...);
  // empty when it is not.
  virtual std::string UnsafeKind(std::string_view name) = 0;
  // kPlantedLinkKind when `name` is reached through a symbolic link that
  // another user made in a directory others can write (OpenFile refuses it
  // with kDosAccessDenied, to be read or written); empty otherwise.
  virtual std::string PlantedLinkKind(std::string_view name) {
    (void)name;
    return {};
  }
  virtual Status DeleteFile(std::string_view name) = 0;
  // Returns once the directory that holds the file `name` has its entries
  // (files created and deleted in it) on the disk itself.
  virtual Status SyncDirectory(std::string_view name) = 0;
  // Gives file `from` the name `to`, replacing a file of that name in one
  // step: a reader sees the old file or the new one, never a mix. `from`'s
  // data is on disk before the name changes.
  virtual Status RenameFile(std::string_view from, std::string_view to) = 0;
  // Takes a lock of `kind` through the lock file `name` (created when it
  // is not there), at once or not at all; it never waits. Many processes
  // may hold a shared lock, one alone an exclusive one. On success returns
  // ok with *lock set; an exclusive holder's lock file then says which
  // process it is: its id, the host's name and `what` it does. When
  // another process holds a lock that conflicts, returns
  // kDosLockViolation with *holder what its lock file says (empty when
  // the holders only read; "another process" when a writer has not yet
  // written its line). Any other DOS error: the lock cannot be had
  // (a file system without locks among them); kDosFileNotFound when
  // there is no lock file and none can be made (its directory is not
  // there or cannot be written). The lock goes with the
  // process, however it ends; the last holder to let it go removes the
  // lock file.
  virtual Status LockFile(std::string_view name, LockKind kind, std::string_view what,
                          std::unique_ptr<HostLock>* lock, std::string* holder) = 0;
  // Names (without directory) of the ordinary, not hidden files that match
  // a DOS pattern such as C:\WORK\REP*.*; at most `limit` of them.
  virtual std::vector<std::string> FindFiles(std::string_view pattern, size_t limit) = 0;
  // The current directory as DOS writes it, e.g. "C:\WORK" (no final
  // backslash except for a root, "C:\").
  virtual std::string CurrentDirectory() = 0;
  // The program's own path, DOS form.
  virtual std::string ProgramPath() = 0;
  // Starts a program (no shell) and waits for it; a program that cannot be
  // started is ignored.
  virtual void RunProgram(std::string_view path, std::string_view tail) = 0;

  // --- Print queue -------------------------------------------------------
  virtual bool PrintQueueInstalled() = 0;
  virtual bool SubmitPrintJob(std::string_view name) = 0;

  // --- Clock, tones, pauses ----------------------------------------------
  DateTime Now() override = 0;
  // Shows the screen, then waits. A pause of 1000 ms or more is a wait for
  // the screen snapshots.
  virtual void Pause(int ms) = 0;
  // One signal: the terminal bell rings once, and the durations are waited.
  virtual void Sound(std::span<const Tone> tones) = 0;

  // --- Ending from outside ------------------------------------------------
  // The signal (SIGTERM, SIGHUP or SIGINT) that asked the program to end; 0
  // while none has. Once set it stays. Pauses and tones end at once after
  // it, and WaitKey ends the program (EndBySignal) instead of waiting; the
  // record loop and the other long loops look here between steps.
  virtual int EndSignal() = 0;
  // The line for standard error should a second end signal end the program
  // at once from now on, naming what it would leave unfinished; empty:
  // nothing is. Where no signal is caught, nothing happens.
  virtual void SetEndNote(std::string_view line) { (void)line; }

  // --- Keyboard ----------------------------------------------------------
  // True when the user has pressed a key on the keyboard that has not been
  // read yet. Scripted keys are never seen here.
  virtual bool KeyWaiting() = 0;
  // Reads the key that KeyWaiting reported.
  virtual int ReadWaitingKey() = 0;
  // A key wait: shows the screen and returns the next key. `question` names
  // what is asked, for the message when no key is left (the program then
  // ends with kNoKeyLeftCode).
  virtual int WaitKey(std::string_view question) = 0;
  // A question put to the user outside the screen: `question` on standard
  // error, answered by one key of the terminal's keyboard, read at once
  // and not echoed. The first key among `answers` (capitals; a key matches
  // in either case) is echoed and returned; Ctrl+C, Escape, the end of the
  // input and an end signal give 0, no answer; other keys are ignored. The
  // line is ended either way. kNoTerminal, nothing asked, when the
  // keyboard is not a terminal or the host has none.
  static constexpr int kNoTerminal = -1;
  virtual int AskOnTerminal(std::string_view question, std::string_view answers) {
    (void)question;
    (void)answers;
    return kNoTerminal;
  }

  // --- Screen ------------------------------------------------------------
  virtual Screen& screen() = 0;
  // Called often (once a record); repaints at most about 30 times a second.
  virtual void Refresh() = 0;
  // True when a Refresh now would show the screen: what changes every
  // record (the progress line) need only be written to the screen then,
  // and before anything else uses it. A host that shows no screen between
  // its waits may say false; the screen is shown at every wait all the same.
  virtual bool PaintDue() { return true; }

  // --- Standard error ----------------------------------------------------
  // One line for standard error, about a run that goes on (what ends the
  // program travels in ProgramEnd). While the screen is on a terminal the
  // line waits until the terminal is put back, so it never lands inside
  // the drawn screen.
  virtual void WriteErrorLine(std::string_view line) = 0;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_PLATFORM_H_
