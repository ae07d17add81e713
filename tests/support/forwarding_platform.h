#ifndef FERRULE_TESTS_SUPPORT_FORWARDING_PLATFORM_H_
#define FERRULE_TESTS_SUPPORT_FORWARDING_PLATFORM_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forwarding_platform.h"
#include "platform/platform.h"

namespace ferrule::testing {

// Passes every call to `inner`, for test files that watch or fail some.
class ForwardingFile : public HostFile {
 public:
  explicit ForwardingFile(std::unique_ptr<HostFile> inner) : inner_(std::move(inner)) {}
  Status Read(void* buf, size_t n, size_t* got) override { return inner_->Read(buf, n, got); }
  Status Write(const void* buf, size_t n) override { return inner_->Write(buf, n); }
  Status Seek(uint64_t offset) override { return inner_->Seek(offset); }
  Status Size(uint64_t* size) override { return inner_->Size(size); }
  Status Truncate(uint64_t size) override { return inner_->Truncate(size); }
  Status Sync() override { return inner_->Sync(); }
  Status Close() override { return inner_->Close(); }
  Status Identity(FileIdentity* identity) override { return inner_->Identity(identity); }
  Status NextData(uint64_t from, uint64_t* at) override { return inner_->NextData(from, at); }
  Status Map(uint64_t size, std::unique_ptr<HostMap>* map) override {
    return inner_->Map(size, map);
  }
  // Reserve is not passed on: without it the program writes each record as
  // it goes, so a test file that fails or counts writes sees every one.

 protected:
  HostFile& inner() { return *inner_; }

 private:
  std::unique_ptr<HostFile> inner_;
};

// The product's forwarding host, by the name the tests have used.
using ferrule::ForwardingPlatform;

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_FORWARDING_PLATFORM_H_
