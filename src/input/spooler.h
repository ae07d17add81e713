#ifndef FERRULE_INPUT_SPOOLER_H_
#define FERRULE_INPUT_SPOOLER_H_

#include <cstddef>
#include <string_view>

#include "platform/platform.h"
#include "platform/status.h"

namespace ferrule {

// The print spooler unit. The host's print queue stands behind it; the
// operating system version it asks for always passes (5.0).
//
// Spooler error codes, of the last operation:
inline constexpr int kSpoolerOk = 0;
inline constexpr int kSpoolerOldDos = 1;        // DOS older than 3: no spooler
inline constexpr int kSpoolerRefused = 5;       // the queue did not take the file
inline constexpr int kSpoolerNameTooLong = 12;  // the path does not fit the name buffer

// Longest path the spooler's ASCIIZ name buffer (64 bytes) takes.
inline constexpr size_t kMaxSpoolPath = 63;

// The operating system version, read once at program start.
struct DosVersion {
  int major = 0;
  int minor = 0;
};
DosVersion SpoolerStartup();

// True when a print queue of `host` is there to take files. Sets `error`:
// kSpoolerOldDos below version 3 (then false), otherwise kSpoolerOk.
bool SpoolerInstalled(int dos_major, Platform& host, int& error);

// Hands the file `path` to the print queue of `host`: ok when it was
// queued, else the spooler error code. A path longer than kMaxSpoolPath is
// refused (kSpoolerNameTooLong) rather than cut, so that a different file
// is never printed.
Status SubmitToSpooler(Platform& host, std::string_view path);

}  // namespace ferrule

#endif  // FERRULE_INPUT_SPOOLER_H_
