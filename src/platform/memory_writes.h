#ifndef FERRULE_PLATFORM_MEMORY_WRITES_H_
#define FERRULE_PLATFORM_MEMORY_WRITES_H_

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forwarding_platform.h"
#include "platform/platform.h"

namespace ferrule {

// A host that reads the files of `inner` and keeps every change in memory:
// a file created, written, renamed or deleted is so only here, and `inner`'s
// files stay as they were. Everything that is not a file goes to `inner`.
// For looking at what a run would do (the split, the log, the output)
// without doing it. Names are compared in capitals, as DOS compares them.
class MemoryWritesHost : public ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override;
  std::string NonRegularKind(std::string_view name) override;
  Status DeleteFile(std::string_view name) override;
  Status SyncDirectory(std::string_view) override { return Status::Ok(); }
  std::string UnsafeKind(std::string_view name) override;
  Status RenameFile(std::string_view from, std::string_view to) override;
  // A lock of this process alone: no lock file is made, none is waited for.
  Status LockFile(std::string_view name, LockKind kind, std::string_view what,
                  std::unique_ptr<HostLock>* lock, std::string* holder) override;
  // Nothing is run or printed, and no file is left unfinished by an end.
  void RunProgram(std::string_view, std::string_view) override {}
  bool PrintQueueInstalled() override { return false; }
  bool SubmitPrintJob(std::string_view) override { return false; }
  void SetEndNote(std::string_view) override {}

  // The text of a file as it stands here (changed or not); false when the
  // file is not there.
  bool Contents(std::string_view name, std::string* text);

 private:
  std::string Key(std::string_view name) const;
  // Loads `inner`'s file into memory (once); ok, or the error of its open or read.
  Status Load(std::string_view name);

  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::set<std::string> deleted_;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_MEMORY_WRITES_H_
