#ifndef FERRULE_TESTS_SUPPORT_FULL_DISK_H_
#define FERRULE_TESTS_SUPPORT_FULL_DISK_H_

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    Status err = inner().OpenFile(name, mode, file);
    if (err.ok() && name.ends_with(only_)) *file = std::make_unique<File>(std::move(*file), this);
    return err;
  }

  uint64_t room() const { return room_; }
  void set_room(uint64_t room) { room_ = room; }

 private:
  class File : public ForwardingFile {
   public:
    File(std::unique_ptr<HostFile> inner, FullDisk* disk)
        : ForwardingFile(std::move(inner)), disk_(disk) {}
    Status Write(const void* buf, size_t n) override {
      size_t fits = static_cast<size_t>(std::min<uint64_t>(n, disk_->room_));
      disk_->room_ -= fits;
      if (fits > 0) {
        if (Status err = inner().Write(buf, fits); !err.ok()) return err;
      }
      return fits == n ? Status::Ok() : Status(kDosDiskWrite);
    }

   private:
    FullDisk* disk_;
  };

  uint64_t room_;
  std::string only_;
};

// A disk with `room` bytes left that allocates as a file system does, for
// the files whose names end with one of `limited` (the others are written
// as they come): a write past the bytes a file already has on the disk
// takes room, a write over them takes none, and Reserve sets room aside
// the way fallocate does, all of it or none (101), the file's size kept.
// The write that meets the end of the room takes the part that fits and
// fails with 101. `met` names the file whose write failed first.
class AllocatingDisk : public ForwardingPlatform {
 public:
  AllocatingDisk(Platform& inner, uint64_t room, std::vector<std::string> limited)
      : ForwardingPlatform(inner), room_(room), limited_(std::move(limited)) {}

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    Status err = inner().OpenFile(name, mode, file);
    if (!err.ok()) return err;
    for (const std::string& end : limited_) {
      if (!name.ends_with(end)) continue;
      uint64_t size = 0;
      (void)(*file)->Size(&size);
      *file = std::make_unique<File>(std::move(*file), this, std::string(name), size);
      break;
    }
    return err;
  }

  uint64_t room() const { return room_; }
  const std::string& met() const { return met_; }

 private:
  class File : public ForwardingFile {
   public:
    File(std::unique_ptr<HostFile> inner, AllocatingDisk* disk, std::string name, uint64_t size)
        : ForwardingFile(std::move(inner)), disk_(disk), name_(std::move(name)), held_(size) {}
    Status Seek(uint64_t offset) override {
      at_ = offset;
      return ForwardingFile::Seek(offset);
    }
    Status Read(void* buf, size_t n, size_t* got) override {
      Status err = ForwardingFile::Read(buf, n, got);
      at_ += *got;
      return err;
    }
    Status Write(const void* buf, size_t n) override {
      const uint64_t end = at_ + n;
      const uint64_t cost = end > held_ ? end - std::max(at_, held_) : 0;
      const uint64_t taken = std::min(cost, disk_->room_);
      const size_t fits = static_cast<size_t>(n - (cost - taken));
      disk_->room_ -= taken;
      held_ = std::max(held_, at_ + fits);
      if (fits > 0) {
        if (Status err = ForwardingFile::Write(buf, fits); !err.ok()) return err;
      }
      at_ += fits;
      if (fits == n) return Status::Ok();
      if (disk_->met_.empty()) disk_->met_ = name_;
      return Status(kDosDiskWrite);
    }
    Status Reserve(uint64_t offset, uint64_t n) override {
      const uint64_t end = offset + n;
      const uint64_t cost = end > held_ ? end - std::max(offset, held_) : 0;
      if (cost > disk_->room_) return Status(kDosDiskWrite);
      disk_->room_ -= cost;
      held_ = std::max(held_, end);
      return Status::Ok();
    }

   private:
    AllocatingDisk* disk_;
    std::string name_;
    uint64_t held_;  // bytes of the file the disk holds, reserved ones too
    uint64_t at_ = 0;
  };

  uint64_t room_;
  std::vector<std::string> limited_;
  std::string met_;
};

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_FULL_DISK_H_
