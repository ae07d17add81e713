/*
 * Signals an open database by the mere presence of a file: nothing here reads the marker's text
 * back, which is there for a person who comes upon it.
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

bool OpenMarkerThere(Platform& host, std::string_view db_path) {
  std::unique_ptr<HostFile> file;
  // Any failure to open counts as no marker, not just a missing file.
  if (!host.OpenFile(OpenMarkerName(db_path), OpenMode::kRead, &file).ok()) return false;
  (void)file->Close();
  return true;
}

Status PlaceOpenMarker(Platform& host, std::string_view db_path) {
  const std::string name = OpenMarkerName(db_path);
  // Made anew, never through a link nor over a file another user put
  // there: one left behind goes first (the lock says nobody is using it).
  if (OpenMarkerThere(host, db_path)) {
    if (Status result = host.DeleteFile(name); !result.ok()) return result;
  }
  std::unique_ptr<HostFile> file;
  Status result = host.OpenFile(name, OpenMode::kCreateNew, &file);
  if (!result.ok()) return result;
  result = file->Write(kMarkerText.data(), kMarkerText.size());
  if (result.ok()) result = file->Sync();
  // Closed even after a failed write or sync; the close error counts only when both went well, so
  // the first failure is returned.
  Status closed = file->Close();
  if (result.ok()) result = closed;
  if (result.ok()) result = host.SyncDirectory(name);
  // Reached only once this call has created the file, as a failed create returned above.
  if (!result.ok()) (void)host.DeleteFile(name);
  return result;
}

Status RemoveOpenMarker(Platform& host, std::string_view db_path) {
  const std::string name = OpenMarkerName(db_path);
  if (Status result = host.SyncDirectory(name); !result.ok()) return result;
  if (Status result = host.DeleteFile(name); !result.ok()) return result;
  // Until this sync, a power cut could bring the deleted marker back.
  return Status(host.SyncDirectory(name));
}

}  // namespace ferrule
