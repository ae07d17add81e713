#include "input/spooler.h"

namespace ferrule {

namespace {
// The version the unit reports: every spooler operation needs 3 or later.
constexpr int kDosMajor = 5;
constexpr int kDosMinor = 0;
constexpr int kFirstSpoolerDos = 3;
}  // namespace

DosVersion SpoolerStartup() { return {kDosMajor, kDosMinor}; }

bool SpoolerInstalled(int dos_major, Platform& host, int& error) {
  if (dos_major < kFirstSpoolerDos) {
    error = kSpoolerOldDos;
    return false;
  }
  error = kSpoolerOk;
  return host.PrintQueueInstalled();
}

bool SubmitToSpooler(Platform& host, std::string_view path, int& error) {
  error = kSpoolerOk;
  if (path.size() > kMaxSpoolPath) {
    error = kSpoolerNameTooLong;
    return false;
  }
  if (!host.SubmitPrintJob(path)) {
    error = kSpoolerRefused;
    return false;
  }
  return true;
}

}  // namespace ferrule
