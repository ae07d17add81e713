/*
 * Maps files read-only and keeps each live map's address range in a fixed table of atomics, shared
 * with the SIGBUS handler. Mapping first sees that the handler is in place, then fills a free
 * slot; destroying the map frees the slot. A fault inside a listed range gets zero pages and sets
 * the slot's flag, which the map object reports through its pointer to that slot.
 */
#include "platform/file_map.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/reraise.h"

namespace ferrule {

namespace {

// The live maps, for the SIGBUS handler: it may read nothing but these
// atomics. A free slot has begin 0.
struct Region {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};  // rounded up to whole pages
  std::atomic<bool> cut{false};
};
constexpr size_t kRegions = 64;
std::array<Region, kRegions> regions;
std::atomic<uintptr_t> page_size{4096};
struct sigaction before_ours;

void OnBusError(int sig, siginfo_t* info, void* context);

bool HandlerInPlace() {
  struct sigaction now;
  if (::sigaction(SIGBUS, nullptr, &now) != 0) return false;
  return (now.sa_flags & SA_SIGINFO) != 0 && now.sa_sigaction == OnBusError;
}

// Set up again whenever another handler (the terminal's crash handler)
// took its place; that one is then where a SIGBUS not of a map goes.
void InstallHandler() {
  // Saving the current action while ours is installed would make before_ours point to OnBusError
  // itself, and a foreign SIGBUS would then call it without end.
  if (HandlerInPlace()) return;
  page_size.store(static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)));
  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  act.sa_sigaction = OnBusError;
  act.sa_flags = SA_SIGINFO;
  sigemptyset(&act.sa_mask);
  ::sigaction(SIGBUS, &act, &before_ours);
}

// Async-signal-safe: atomics, mmap, sigaction, raise.
void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Region& r : regions) {
    const uintptr_t begin = r.begin.load();
    const uintptr_t end = r.end.load();
    if (begin == 0 || at < begin || at >= end) continue;
    // Rounds down to the page start, as MAP_FIXED needs: with 4096-byte pages, 0x5123 gives
    // 0x5000. Pages before it keep showing the file.
    const uintptr_t from = at & ~(page_size.load() - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      r.cut.store(true);
      return;  // the access is made again, and reads zeros
    }
  }
  if ((before_ours.sa_flags & SA_SIGINFO) != 0 && before_ours.sa_sigaction != nullptr) {
    before_ours.sa_sigaction(sig, info, context);
    return;
  }
  if (before_ours.sa_handler != SIG_DFL && before_ours.sa_handler != SIG_IGN) {
    before_ours.sa_handler(sig);
    return;
  }
  ReraiseWithDefaultAction(sig);
}

class PosixMap : public HostMap {
 public:
  PosixMap(void* base, size_t size, Region* region)
      : base_(static_cast<const uint8_t*>(base)), size_(size), region_(region) {}
  ~PosixMap() override {
    // The slot is given up before munmap, so the handler cannot put zero pages over whatever is
    // mapped at these addresses next.
    region_->begin.store(0);
    region_->end.store(0);
    region_->cut.store(false);
    ::munmap(const_cast<uint8_t*>(base_), size_);
  }
  const uint8_t* data() const override { return base_; }
  size_t size() const override { return size_; }
  bool Cut() const override { return region_->cut.load(); }

 private:
  const uint8_t* base_;
  size_t size_;
  Region* region_;
};

}  // namespace

int MapFileBytes(int fd, uint64_t size, std::unique_ptr<HostMap>* map) {
  map->reset();
  struct stat st;
  if (::fstat(fd, &st) != 0) return kDosDiskRead;
  if (size == 0 || size > static_cast<uint64_t>(st.st_size)) return kDosInvalidAccess;
  Region* free_region = nullptr;
  for (Region& r : regions) {
    if (r.begin.load() == 0) {
      free_region = &r;
      break;
    }
  }
  // All 64 slots are taken; a map the handler could not find must not be handed out.
  if (free_region == nullptr) return kDosNotEnoughMemory;
  InstallHandler();
  const auto length = static_cast<size_t>(size);
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) return kDosNotEnoughMemory;
  const uintptr_t page = page_size.load();
  // begin goes in last: while it is 0 the handler skips the slot, so it never acts on a
  // half-filled range.
  free_region->cut.store(false);
  // Base 0x10000 with length 5000 and 4096-byte pages ends at 0x12000, two whole pages.
  free_region->end.store((reinterpret_cast<uintptr_t>(base) + length + page - 1) & ~(page - 1));
  free_region->begin.store(reinterpret_cast<uintptr_t>(base));
  *map = std::make_unique<PosixMap>(base, length, free_region);
  return kDosOk;
}

}  // namespace ferrule
