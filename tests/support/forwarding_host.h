/*
 * Forwarding base classes for test doubles. A call enters the derived test host or file, and
 * whatever it does not override goes on to the wrapped object with the same arguments, the result
 * coming back unchanged. The two classes are not joined: a file opened through the host is the
 * inner host's own, so watching file calls takes an OpenFile override that wraps the result in the
 * file class. Overrides see only calls made through the wrapper, not those the inner object makes
 * on itself.
 */
#ifndef FERRULE_TESTS_SUPPORT_FORWARDING_HOST_H_
#define FERRULE_TESTS_SUPPORT_FORWARDING_HOST_H_

// A Platform that hands every call to another one, and a HostFile that does
// the same; a test host derives from them and overrides only what it
// changes or watches.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace ferrule::testing {

class ForwardingFile : public HostFile {
 public:
  // Takes ownership of `inner`, which must not be null, since every call dereferences it
  // unchecked.
  explicit ForwardingFile(std::unique_ptr<HostFile> inner) : inner_(std::move(inner)) {}
  int Read(void* buf, size_t n, size_t* got) override { return inner_->Read(buf, n, got); }
  int Write(const void* buf, size_t n) override { return inner_->Write(buf, n); }
  int Seek(uint64_t offset) override { return inner_->Seek(offset); }
  int Size(uint64_t* size) override { return inner_->Size(size); }
  int Truncate(uint64_t size) override { return inner_->Truncate(size); }
  int Sync() override { return inner_->Sync(); }
  // The inner file object outlives Close and is destroyed only with this wrapper.
  int Close() override { return inner_->Close(); }

 protected:
  HostFile& inner() { return *inner_; }

 private:
  std::unique_ptr<HostFile> inner_;
};

class ForwardingHost : public Platform {
 public:
  // Keeps a reference only, so `inner` must outlive this host.
  explicit ForwardingHost(Platform& inner) : inner_(inner) {}

  int OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    return inner_.OpenFile(name, mode, file);
  }
  int DeleteFile(std::string_view name) override { return inner_.DeleteFile(name); }
  int SyncDirectory(std::string_view name) override { return inner_.SyncDirectory(name); }
  std::vector<std::string> FindFiles(std::string_view p, size_t limit) override {
    return inner_.FindFiles(p, limit);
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
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  int ReadWaitingKey() override { return inner_.ReadWaitingKey(); }
  int WaitKey(std::string_view q) override { return inner_.WaitKey(q); }
  Screen& screen() override { return inner_.screen(); }
  void Refresh() override { inner_.Refresh(); }
  void WriteErrorLine(std::string_view line) override { inner_.WriteErrorLine(line); }

 protected:
  // Lets an override reach the wrapped host; calling its own method on `this` instead would
  // recurse.
  Platform& inner() { return inner_; }

 private:
  Platform& inner_;
};

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_FORWARDING_HOST_H_
