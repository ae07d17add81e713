#include "dupdb/close_record.h"

#include <memory>

#include "platform/dos_error.h"

namespace ferrule {

namespace {

constexpr std::string_view kHeading = "FERRULE clean close 1\r\n";
constexpr const char* kSuffixes[] = {".DBT", ".IX1", ".IX2", ".IX3"};
constexpr size_t kMaxRecordText = 4096;

// The files' state as the record's text; empty when a file that is there
// cannot tell its identity (the record is then never taken as matching).
std::string StateText(Platform& host, std::string_view db_path) {
  std::string text(kHeading);
  for (const char* suffix : kSuffixes) {
    const std::string name = std::string(db_path) + suffix;
    text += suffix + 1;
    std::unique_ptr<HostFile> file;
    const int err = host.OpenFile(name, OpenMode::kRead, &file);
    if (err == kDosFileNotFound) {
      text += " -\r\n";
      continue;
    }
    FileIdentity id;
    if (err != kDosOk || file->Identity(&id) != kDosOk) return "";
    (void)file->Close();
    text += " " + std::to_string(id.device) + " " + std::to_string(id.inode) + " " +
            std::to_string(id.size) + " " + std::to_string(id.modified_ns) + " " +
            std::to_string(id.changed_ns) + "\r\n";
  }
  return text;
}

}  // namespace

bool UnchangedSinceCleanClose(Platform& host, std::string_view db_path) {
  std::unique_ptr<HostFile> file;
  if (host.OpenFile(CloseRecordName(db_path), OpenMode::kRead, &file) != kDosOk) return false;
  std::string kept(kMaxRecordText, '\0');
  size_t got = 0;
  const int err = file->Read(kept.data(), kept.size(), &got);
  (void)file->Close();
  if (err != kDosOk) return false;
  kept.resize(got);
  const std::string now = StateText(host, db_path);
  return !now.empty() && kept == now;
}

void WriteCloseRecord(Platform& host, std::string_view db_path) {
  const std::string name = CloseRecordName(db_path);
  const std::string text = StateText(host, db_path);
  std::unique_ptr<HostFile> file;
  if (text.empty() || host.OpenFile(name, OpenMode::kCreate, &file) != kDosOk) {
    (void)host.DeleteFile(name);
    return;
  }
  int err = file->Write(text.data(), text.size());
  if (const int closed = file->Close(); err == kDosOk) err = closed;
  if (err != kDosOk) (void)host.DeleteFile(name);
}

}  // namespace ferrule
