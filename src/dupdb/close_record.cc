#include "dupdb/close_record.h"

#include <array>
#include <cstdio>
#include <memory>

#include "dupdb/file_digest.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

// The record's text: its heading line, then one line for each database
// file, "DBT", "IX1", "IX2", "IX3" in that order, each ended by CR LF:
//
//   NAME -                                 the file was not there
//   NAME DEVICE INODE SIZE MODIFIED CHANGED DIGEST
//
// the numbers in decimal (the times in nanoseconds since 1970), the digest
// (file_digest.h) of all SIZE bytes in 16 lower-case hexadecimal digits.
// A record of an earlier heading (version 1 had no digest) vouches for
// nothing: the next run checks with content, as without a record, and its
// close writes this version.
constexpr std::string_view kHeading = "FERRULE clean close 2\r\n";
constexpr const char* kSuffixes[] = {".DBT", ".IX1", ".IX2", ".IX3"};
constexpr size_t kMaxRecordText = 4096;

// One database file as it is now: the beginning of its line (everything
// but the digest), and the file, open, when it is there.
struct FileNow {
  std::string line;
  std::unique_ptr<HostFile> file;
  uint64_t size = 0;
};

// False when a file that is there cannot tell its identity (the record is
// then never taken as matching, nor written), or when one is not at the
// place `held` gives for it.
bool LookAt(Platform& host, std::string_view db_path, std::array<FileNow, 4>* files,
            const HeldFiles& held = {}) {
  for (size_t i = 0; i < files->size(); ++i) {
    FileNow& f = (*files)[i];
    const char* suffix = kSuffixes[i];
    f.line = suffix + 1;
    Status err = host.OpenFile(std::string(db_path) + suffix, OpenMode::kRead, &f.file);
    if (err.code() == kDosFileNotFound) {
      if (held[i]) return false;
      f.line += " -";
      continue;
    }
    FileIdentity id;
    if (!err.ok() || !f.file->Identity(&id).ok()) return false;
    if (held[i] && (held[i]->device != id.device || held[i]->inode != id.inode)) return false;
    f.size = id.size;
    f.line += " " + std::to_string(id.device) + " " + std::to_string(id.inode) + " " +
              std::to_string(id.size) + " " + std::to_string(id.modified_ns) + " " +
              std::to_string(id.changed_ns);
  }
  return true;
}

// " " and the file's digest; empty when it cannot be read through.
std::string DigestText(FileNow& f) {
  uint64_t digest = 0;
  if (!DigestOfFile(*f.file, f.size, &digest)) return "";
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return std::string(" ") + hex;
}

}  // namespace

bool UnchangedSinceCleanClose(Platform& host, std::string_view db_path) {
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(CloseRecordName(db_path), OpenMode::kRead, &file).ok()) return false;
  std::string kept(kMaxRecordText, '\0');
  size_t got = 0;
  Status err = file->Read(kept.data(), kept.size(), &got);
  (void)file->Close();
  if (!err.ok()) return false;
  kept.resize(got);
  std::array<FileNow, 4> files;
  if (!kept.starts_with(kHeading) || !LookAt(host, db_path, &files)) return false;
  // Places, sizes and times first, which cost nothing; only when all of
  // them match are the files read for their digests.
  std::string_view rest = std::string_view(kept).substr(kHeading.size());
  std::array<std::string_view, 4> digests;
  for (size_t i = 0; i < files.size(); ++i) {
    const size_t end = rest.find("\r\n");
    if (end == std::string_view::npos) return false;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    if (!line.starts_with(files[i].line)) return false;
    digests[i] = line.substr(files[i].line.size());
    if (!files[i].file && !digests[i].empty()) return false;
  }
  if (!rest.empty()) return false;
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].file && DigestText(files[i]) != digests[i]) return false;
  return true;
}

void WriteCloseRecord(Platform& host, std::string_view db_path, const HeldFiles& held) {
  const std::string name = CloseRecordName(db_path);
  std::array<FileNow, 4> files;
  std::string text(kHeading);
  bool known = LookAt(host, db_path, &files, held);
  for (FileNow& f : files) {
    if (!known) break;
    std::string digest = f.file ? DigestText(f) : "";
    known = !f.file || !digest.empty();
    text += f.line + digest + "\r\n";
  }
  std::unique_ptr<HostFile> file;
  if (!known || !host.OpenFile(name, OpenMode::kCreate, &file).ok()) {
    (void)host.DeleteFile(name);
    return;
  }
  Status err = file->Write(text.data(), text.size());
  if (Status closed = file->Close(); err.ok()) err = closed;
  if (!err.ok()) (void)host.DeleteFile(name);
}

}  // namespace ferrule
