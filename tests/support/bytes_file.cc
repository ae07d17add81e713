/*
 * Serves a fixed block of bytes through the HostFile interface. FileOver hands out a BytesFile
 * owning a copy; Read and Seek share one position, while Write and Truncate are refused as access
 * denied.
 */
#include "support/bytes_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos_error.h"

namespace ferrule::testing {

namespace {

class BytesFile : public HostFile {
 public:
  explicit BytesFile(std::string_view bytes) : bytes_(bytes) {}
  // The end is no error: from position 7 of 10 bytes, a request for 8 gets 3, and the next gets 0.
  Status Read(void* buf, size_t n, size_t* got) override {
    *got = pos_ < bytes_.size() ? std::min(n, bytes_.size() - pos_) : 0;
    if (*got > 0) std::memcpy(buf, bytes_.data() + pos_, *got);
    pos_ += *got;
    return Status::Ok();
  }
  Status Write(const void*, size_t) override { return Status(kDosAccessDenied); }
  // May go past the end; Read compares before subtracting, so the count cannot wrap.
  Status Seek(uint64_t offset) override {
    pos_ = static_cast<size_t>(offset);
    return Status::Ok();
  }
  Status Size(uint64_t* size) override {
    *size = bytes_.size();
    return Status::Ok();
  }
  Status Truncate(uint64_t) override { return Status(kDosAccessDenied); }
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<HostFile> FileOver(std::string_view bytes) {
  return std::make_unique<BytesFile>(bytes);
}

}  // namespace ferrule::testing
