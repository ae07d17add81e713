#include "input/spooler.h"

namespace ferrule {

namespace {
// The version the unit reports: every spooler operation needs 3 or later.
constexpr int kDosMajor = 5;
constexpr int kDosMinor = 0;
constexpr int kFirstSpoolerDos = 3;
}  // namespace

void SpoolerStartup(RunState& run) {
  run.dos_major = kDosMajor;
  run.dos_minor = kDosMinor;
}

bool SpoolerInstalled(RunState& run) {
  if (run.dos_major < kFirstSpoolerDos) {
    run.spooler_error = kSpoolerOldDos;
    return false;
  }
  run.spooler_error = kSpoolerOk;
  return run.host.PrintQueueInstalled();
}

bool SubmitToSpooler(RunState& run, std::string_view path) {
  run.spooler_error = kSpoolerOk;
  if (path.size() > kMaxSpoolPath) {
    run.spooler_error = kSpoolerNameTooLong;
    return false;
  }
  if (!run.host.SubmitPrintJob(path)) {
    run.spooler_error = kSpoolerRefused;
    return false;
  }
  return true;
}

}  // namespace ferrule
