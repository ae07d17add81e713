/*
 * Keeps the open state of a database purely as a file on disk: each call derives the name from the
 * path again and holds nothing in memory, and placing and removing both return the first DOS error
 * they meet.
 */
#include "dupdb/open_marker.h"

#include <memory>

#include "platform/dos_error.h"

namespace ferrule {

namespace {

constexpr std::string_view kMarkerText =
    "FERRULE: the used-records database beside this file is open for writing.\r\n"
    "When no run is going, a run ended without closing it; the next run, or\r\n"
    "ferrule --check-db, rebuilds its index files from the data file.\r\n";

}  // namespace

std::string OpenMarkerName(std::string_view db_path) { return std::string(db_path) + ".OPN"; }

bool OpenMarkerThere(Platform& host, std::string_view db_path) {
  std::unique_ptr<HostFile> file;
  // Whatever the reason, a failed open counts as no marker, not just a missing file.
  if (host.OpenFile(OpenMarkerName(db_path), OpenMode::kRead, &file) != kDosOk) return false;
  (void)file->Close();
  return true;
}

int PlaceOpenMarker(Platform& host, std::string_view db_path) {
  const std::string name = OpenMarkerName(db_path);
  // Made anew, never through a link nor over a file another user put
  // there: one left behind goes first (the lock says nobody is using it).
  if (OpenMarkerThere(host, db_path)) {
    if (int result = host.DeleteFile(name); result != kDosOk) return result;
  }
  std::unique_ptr<HostFile> file;
  int result = host.OpenFile(name, OpenMode::kCreateNew, &file);
  if (result != kDosOk) return result;
  result = file->Write(kMarkerText.data(), kMarkerText.size());
  if (result == kDosOk) result = file->Sync();
  // Closes even after a failed write or sync; the close result counts only when nothing failed
  // earlier.
  const int closed = file->Close();
  if (result == kDosOk) result = closed;
  // Syncing the file alone need not save its directory entry, and a power loss could then drop the
  // marker.
  if (result == kDosOk) result = host.SyncDirectory(name);
  if (result != kDosOk) (void)host.DeleteFile(name);
  return result;
}

int RemoveOpenMarker(Platform& host, std::string_view db_path) {
  const std::string name = OpenMarkerName(db_path);
  if (int result = host.SyncDirectory(name); result != kDosOk) return result;
  if (int result = host.DeleteFile(name); result != kDosOk) return result;
  // Until this sync, a power loss could bring the deleted marker back.
  return host.SyncDirectory(name);
}

}  // namespace ferrule
