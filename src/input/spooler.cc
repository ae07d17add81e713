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

Status SubmitToSpooler(Platform& host, std::string_view path) {
  if (path.size() > kMaxSpoolPath) return Status(kSpoolerNameTooLong);
  if (!host.SubmitPrintJob(path)) return Status(kSpoolerRefused);
  return Status::Ok();
}

}  // namespace ferrule
