/*
 * A pass-through layer between the program and another host. A call enters through the Platform
 * interface, goes with its arguments unchanged to the wrapped host, and that host's result or
 * exception comes back as it is. The layer keeps no state but the reference, so wrappers can be
 * stacked. Calls the wrapped host makes on itself do not come back through the layer, so an
 * override here does not see them.
 */
#ifndef FERRULE_PLATFORM_FORWARDING_PLATFORM_H_
#define FERRULE_PLATFORM_FORWARDING_PLATFORM_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace ferrule {

// Passes every call to `inner`. A host that changes, fails, counts or logs
// some calls derives from it and overrides only those, so a new Platform
// call needs adding here alone.
class ForwardingPlatform : public Platform {
 public:
  // Only a reference is kept: the wrapped host must outlive this object.
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  // The file handed out is the inner host's own, so its reads and writes bypass this layer; a
  // wrapper that must see them has to replace *file with a wrapper of its own.
  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    return inner_.OpenFile(name, mode, file);
  }
  std::string NonRegularKind(std::string_view name) override { return inner_.NonRegularKind(name); }
  std::string UnsafeKind(std::string_view name) override { return inner_.UnsafeKind(name); }
  std::string PlantedLinkKind(std::string_view name) override {
    return inner_.PlantedLinkKind(name);
  }
  Status LockFile(std::string_view name, LockKind kind, std::string_view what,
                  std::unique_ptr<HostLock>* lock, std::string* holder) override {
    return inner_.LockFile(name, kind, what, lock, holder);
  }
  Status DeleteFile(std::string_view name) override { return inner_.DeleteFile(name); }
  Status SyncDirectory(std::string_view name) override { return inner_.SyncDirectory(name); }
  Status RenameFile(std::string_view from, std::string_view to) override {
    return inner_.RenameFile(from, to);
  }
  std::vector<std::string> FindFiles(std::string_view pattern, size_t limit) override {
    return inner_.FindFiles(pattern, limit);
  }
  std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
  std::string ProgramPath() override { return inner_.ProgramPath(); }
  void RunProgram(std::string_view path, std::string_view tail) override {
    inner_.RunProgram(path, tail);
  }
  bool PrintQueueInstalled() override { return inner_.PrintQueueInstalled(); }
  bool SubmitPrintJob(std::string_view name) override { return inner_.SubmitPrintJob(name); }
  DateTime Now() override { return inner_.Now(); }
  void Pause(int ms) override { inner_.Pause(ms); }
  void Sound(std::span<const Tone> tones) override { inner_.Sound(tones); }
  int EndSignal() override { return inner_.EndSignal(); }
  void SetEndNote(std::string_view line) override { inner_.SetEndNote(line); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  int ReadWaitingKey() override { return inner_.ReadWaitingKey(); }
  int WaitKey(std::string_view question) override { return inner_.WaitKey(question); }
  // HeadlessHost does without this call, SetEndNote and PaintDue, so Platform has bodies for them.
  // Were one not forwarded here, it would still compile, and the base's body would answer instead
  // of the inner host.
  int AskOnTerminal(std::string_view question, std::string_view answers) override {
    return inner_.AskOnTerminal(question, answers);
  }
  // Both layers share one screen: what is drawn through this reference lands in the inner host's.
  Screen& screen() override { return inner_.screen(); }
  void Refresh() override { inner_.Refresh(); }
  bool PaintDue() override { return inner_.PaintDue(); }
  void WriteErrorLine(std::string_view line) override { inner_.WriteErrorLine(line); }

 protected:
  Platform& inner() { return inner_; }

 private:
  Platform& inner_;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_FORWARDING_PLATFORM_H_
