#ifndef FERRULE_PLATFORM_DOS_ERROR_H_
#define FERRULE_PLATFORM_DOS_ERROR_H_

#include <string>

namespace ferrule {

// The DOS error numbers the program shows and exits with.
enum DosError : int {
  kDosOk = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosNotEnoughMemory = 8,
  kDosInvalidAccess = 12,
  kDosInvalidDrive = 15,
  kDosCurrentDirectory = 16,  // cannot remove the current directory
  kDosNotSameDevice = 17,     // cannot rename across drives
  kDosDiskRead = 100,
  kDosDiskWrite = 101,
  kDosFileNotAssigned = 102,
  kDosFileNotOpen = 103,
  kDosFileNotOpenForInput = 104,
  kDosFileNotOpenForOutput = 105,
  kDosInvalidNumeric = 106,
};

// Maps a host errno value onto the nearest DOS error number.
int DosErrorFromErrno(int err);

// A short English description of a DOS error number, for standard error.
std::string DosErrorName(int dos_error);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_DOS_ERROR_H_
