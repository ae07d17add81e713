#ifndef FERRULE_PLATFORM_FILES_HOST_H_
#define FERRULE_PLATFORM_FILES_HOST_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix_files.h"

namespace ferrule {

// The file side that every host on this machine shares: the machine's own
// files seen the DOS way (PosixFiles), relative names resolved against
// `base_dir` (the process's current directory when empty), and the
// program's own path. What is not about files is the deriving host's.
class FilesHost : public Platform {
 public:
  explicit FilesHost(std::string base_dir) : files_(std::move(base_dir)) {}

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    return files_.Open(name, mode, file);
  }
  std::string NonRegularKind(std::string_view name) override { return files_.NonRegularKind(name); }
  std::string UnsafeKind(std::string_view name) override { return files_.UnsafeKind(name); }
  std::string PlantedLinkKind(std::string_view name) override {
    return files_.PlantedLinkKind(name);
  }
  Status LockFile(std::string_view name, LockKind kind, std::string_view what,
                  std::unique_ptr<HostLock>* lock, std::string* holder) override {
    return files_.Lock(name, kind, what, lock, holder);
  }
  Status DeleteFile(std::string_view name) override { return files_.Delete(name); }
  Status SyncDirectory(std::string_view name) override { return files_.SyncDirectory(name); }
  Status RenameFile(std::string_view from, std::string_view to) override {
    return files_.Rename(from, to);
  }
  std::vector<std::string> FindFiles(std::string_view pattern, size_t limit) override {
    return files_.Find(pattern, limit);
  }
  std::string CurrentDirectory() override { return files_.CurrentDirectory(); }
  // The running binary's path, as a DOS name; empty when it cannot be told.
  std::string ProgramPath() override;

 protected:
  PosixFiles files_;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_FILES_HOST_H_
