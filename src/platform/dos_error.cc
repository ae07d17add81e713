/*
 * Turns host `errno` values into DOS error numbers, puts words to those numbers and ends the
 * program with them. Ending means throwing `ProgramEnd` with an exit code and a message, so
 * neither form of `EndWithIoError` returns to its caller. The shorter form takes its reason from
 * `DosErrorName`.
 */
#include "platform/dos_error.h"

#include <cerrno>

#include "platform/program_end.h"

namespace ferrule {

int DosErrorFromErrno(int err) {
  switch (err) {
    case 0: return kDosOk;
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kDosAccessDenied;
    case EBADF: return kDosInvalidHandle;
    case ENOMEM: return kDosNotEnoughMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDosDiskWrite;
    case ENXIO:
    case ENODEV: return kDosInvalidDrive;
    // Other values, `EIO` among them, count as a disk read error (100), whatever the operation
    // was. A nonzero `errno` thus never comes out as `kDosOk`.
    default: return kDosDiskRead;
  }
}

std::string DosErrorName(int dos_error) {
  switch (dos_error) {
    case kDosFileNotFound: return "file not found";
    case kDosPathNotFound: return "path not found";
    case kDosTooManyOpenFiles: return "too many open files";
    case kDosAccessDenied: return "access denied";
    case kDosInvalidHandle: return "invalid file handle";
    case kDosNotEnoughMemory: return "not enough memory";
    case kDosInvalidDrive: return "invalid drive";
    case kDosDiskRead: return "disk read error";
    case kDosDiskWrite: return "disk write error";
    case kDosFileNotOpen: return "file not open";
    case kDosInvalidNumeric: return "invalid numeric format";
    // Also reached by numbers that `DosError` names but this switch does not: 17 gives "error 17".
    default: return "error " + std::to_string(dos_error);
  }
}

void EndWithIoError(int dos_error, const std::string& what) {
  EndWithIoError(dos_error, what, DosErrorName(dos_error));
}

void EndWithIoError(int dos_error, const std::string& what, const std::string& reason) {
  // Error 2 on REP.TXT reads "ferrule: REP.TXT: file not found (I/O error 2)".
  throw ProgramEnd{ExitCodeOf(dos_error), "ferrule: " + what + ": " + reason + " (I/O error " +
                                              std::to_string(dos_error) + ")"};
}

}  // namespace ferrule
