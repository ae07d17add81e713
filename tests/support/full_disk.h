#ifndef FERRULE_TESTS_SUPPORT_FULL_DISK_H_
#define FERRULE_TESTS_SUPPORT_FULL_DISK_H_

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_error.h"
#include "support/forwarding_platform.h"

namespace ferrule::testing {

// A disk with `room` bytes left for writes: every file opened through it
// (or only those whose name ends with `only`) writes until the room is used
// up, then takes the part that fits and fails with 101, as a real full disk
// does. Closing and reading are untouched.
class FullDisk : public ForwardingPlatform {
 public:
  FullDisk(Platform& inner, uint64_t room, std::string only = {})
      : ForwardingPlatform(inner), room_(room), only_(std::move(only)) {}

  int OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    int err = inner().OpenFile(name, mode, file);
    if (err == kDosOk && name.ends_with(only_))
      *file = std::make_unique<File>(std::move(*file), this);
    return err;
  }

  uint64_t room() const { return room_; }
  void set_room(uint64_t room) { room_ = room; }

 private:
  class File : public ForwardingFile {
   public:
    File(std::unique_ptr<HostFile> inner, FullDisk* disk)
        : ForwardingFile(std::move(inner)), disk_(disk) {}
    int Write(const void* buf, size_t n) override {
      size_t fits = static_cast<size_t>(std::min<uint64_t>(n, disk_->room_));
      disk_->room_ -= fits;
      if (fits > 0) {
        if (int err = inner().Write(buf, fits); err != kDosOk) return err;
      }
      return fits == n ? kDosOk : kDosDiskWrite;
    }

   private:
    FullDisk* disk_;
  };

  uint64_t room_;
  std::string only_;
};

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_FULL_DISK_H_
