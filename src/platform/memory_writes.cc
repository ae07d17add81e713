/*
 * Answers file calls from two tables keyed by a name in capitals: files_ holds the texts kept in
 * memory, deleted_ the names that are gone. A name in either table is settled here; only a name in
 * neither reaches inner(), and files there are opened for reading only. Load brings such a file
 * into files_ before it is changed. No key may stand in both tables, so whatever adds a name to
 * one has to see that it is out of the other.
 */
#include "platform/memory_writes.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"

namespace ferrule {

namespace {

// A file held in memory; the text is shared with the host, so that what
// is written stays after the close.
class MemoryFile : public HostFile {
 public:
  explicit MemoryFile(std::shared_ptr<std::string> text) : text_(std::move(text)) {}
  Status Read(void* buf, size_t n, size_t* got) override {
    *got = pos_ < text_->size() ? std::min(n, text_->size() - pos_) : 0;
    if (*got > 0) std::memcpy(buf, text_->data() + pos_, *got);
    pos_ += *got;
    return Status::Ok();
  }
  Status Write(const void* buf, size_t n) override {
    // A seek may have gone past the end. The gap is filled with zero bytes first, because replace
    // throws when its position lies beyond the text.
    if (pos_ > text_->size()) text_->resize(pos_);
    // Only bytes that exist are replaced and the rest extends the text: 4 bytes written at
    // position 5 of a 6-byte text replace one and leave 9.
    text_->replace(pos_, std::min(n, text_->size() - pos_), static_cast<const char*>(buf), n);
    pos_ += n;
    return Status::Ok();
  }
  Status Seek(uint64_t offset) override {
    pos_ = static_cast<size_t>(offset);
    return Status::Ok();
  }
  Status Size(uint64_t* size) override {
    *size = text_->size();
    return Status::Ok();
  }
  Status Truncate(uint64_t size) override {
    if (size > text_->size()) return Status(kDosAccessDenied);
    text_->resize(static_cast<size_t>(size));
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

 private:
  std::shared_ptr<std::string> text_;
  size_t pos_ = 0;
};

class MemoryLock : public HostLock {
 public:
  bool MakeExclusive() override { return true; }
};

}  // namespace

// Makes one key of the spellings of a name: "a/b.txt" gives "A\B.TXT". Only ASCII letters are
// raised, and inner() still gets the name as the caller wrote it.
std::string MemoryWritesHost::Key(std::string_view name) const {
  std::string key(name);
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

Status MemoryWritesHost::Load(std::string_view name) {
  const std::string key = Key(name);
  if (files_.count(key)) return Status::Ok();
  if (deleted_.count(key)) return Status(kDosFileNotFound);
  std::unique_ptr<HostFile> file;
  if (Status err = inner().OpenFile(name, OpenMode::kRead, &file); !err.ok()) return err;
  auto text = std::make_shared<std::string>();
  char buf[64 * 1024];
  size_t got = 0;
  Status err;
  while ((err = file->Read(buf, sizeof buf, &got)).ok() && got > 0) text->append(buf, got);
  (void)file->Close();
  // A failed read stores nothing, so half a file never passes for the whole and a later call tries
  // again.
  if (!err.ok()) return err;
  files_[key] = std::move(text);
  return Status::Ok();
}

Status MemoryWritesHost::OpenFile(std::string_view name, OpenMode mode,
                                  std::unique_ptr<HostFile>* file) {
  const std::string key = Key(name);
  file->reset();
  // A name in deleted_ counts as free even though inner() still has the file, so that is asked
  // only for names not deleted here.
  if (mode == OpenMode::kCreateNew) {
    std::unique_ptr<HostFile> there;
    if (files_.count(key) ||
        (!deleted_.count(key) && inner().OpenFile(name, OpenMode::kRead, &there).ok())) {
      if (there) (void)there->Close();
      return Status(kDosAccessDenied);
    }
    mode = OpenMode::kCreate;
  }
  if (mode == OpenMode::kCreate) {
    // What cannot be a file on the host cannot be one here either.
    if (!NonRegularKind(name).empty()) return Status(kDosAccessDenied);
    // A new string rather than the old one emptied: a file opened earlier keeps the text it
    // shares.
    files_[key] = std::make_shared<std::string>();
    deleted_.erase(key);
  } else if (auto it = files_.find(key); it == files_.end()) {
    if (deleted_.count(key)) return Status(kDosFileNotFound);
    // A file only read is read from the host as it is; one opened for
    // writing is copied first.
    if (mode == OpenMode::kRead) return inner().OpenFile(name, mode, file);
    if (Status err = Load(name); !err.ok()) return err;
  }
  *file = std::make_unique<MemoryFile>(files_[key]);
  return Status::Ok();
}

std::string MemoryWritesHost::NonRegularKind(std::string_view name) {
  const std::string key = Key(name);
  if (files_.count(key) || deleted_.count(key)) return {};
  return inner().NonRegularKind(name);
}

std::string MemoryWritesHost::UnsafeKind(std::string_view name) {
  const std::string key = Key(name);
  if (files_.count(key) || deleted_.count(key)) return {};
  return inner().UnsafeKind(name);
}

Status MemoryWritesHost::LockFile(std::string_view, LockKind, std::string_view,
                                  std::unique_ptr<HostLock>* lock, std::string* holder) {
  *lock = std::make_unique<MemoryLock>();
  if (holder) holder->clear();
  return Status::Ok();
}

Status MemoryWritesHost::DeleteFile(std::string_view name) {
  const std::string key = Key(name);
  // A text in memory proves the file is there; otherwise inner() is asked by opening it, so that
  // deleting a missing file gives its error.
  if (files_.erase(key) == 0) {
    std::unique_ptr<HostFile> file;
    if (deleted_.count(key)) return Status(kDosFileNotFound);
    if (Status err = inner().OpenFile(name, OpenMode::kRead, &file); !err.ok()) return err;
    (void)file->Close();
  }
  deleted_.insert(key);
  return Status::Ok();
}

Status MemoryWritesHost::RenameFile(std::string_view from, std::string_view to) {
  if (Status err = Load(from); !err.ok()) return err;
  const std::string from_key = Key(from), to_key = Key(to);
  auto text = files_[from_key];
  files_.erase(from_key);
  // The old name must be marked as deleted, or the next lookup would find inner()'s file again.
  // The new name is entered last, so a rename to the same key still leaves the file there.
  deleted_.insert(from_key);
  files_[to_key] = std::move(text);
  deleted_.erase(to_key);
  return Status::Ok();
}

bool MemoryWritesHost::Contents(std::string_view name, std::string* text) {
  // Load keeps the text it fetched, so later opens of this name read the copy in memory.
  if (!Load(name).ok()) return false;
  *text = *files_[Key(name)];
  return true;
}

}  // namespace ferrule
