#ifndef FERRULE_TESTS_SUPPORT_STORE_TEST_SUPPORT_H_
#define FERRULE_TESTS_SUPPORT_STORE_TEST_SUPPORT_H_

// Tools for the store's tests: a forwarding host that logs every record
// transfer and can fail a chosen one, little-endian readers for file bytes,
// and a fixture with a store over a temporary directory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dupdb/store/store.h"
#include "platform/fault.h"
#include "support/forwarding_platform.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule::testing {

// One transfer of bytes: which file (as named to OpenFile), read or write,
// where and how much.
struct Transfer {
  std::string file;
  bool write;
  uint64_t offset;
  size_t size;
};

// Forwards everything to `inner`, logging reads and writes.
class LoggingHost : public testing::ForwardingPlatform {
 public:
  explicit LoggingHost(Platform& inner) : ForwardingPlatform(inner) {}

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override;

  // The transfers so far, and the record numbers of those that match.
  std::vector<Transfer> log;
  std::vector<int64_t> Records(std::string_view file, bool write, size_t record_size) const;
  void ClearLog() { log.clear(); }

  // When set, called before every transfer; a non-zero result is returned
  // as the transfer's DOS error and nothing is transferred.
  std::function<int(const Transfer&)> fail;
};

// Little-endian fields of file bytes.
int32_t Le32(const std::string& bytes, size_t at);
uint16_t Le16(const std::string& bytes, size_t at);
// Overwrites bytes of a file in place.
void PatchFile(const std::string& path, size_t at, std::string_view bytes);
std::string Int32Bytes(int32_t v);
// Gives each file that the close record PATH.CLS in `dir` names its present
// place, size and times there, keeping whatever else its line holds: the
// state that damage made behind the file system's back (a bad sector, a
// block-level restore) leaves, which no program can make by writing.
void RestampCloseRecord(const std::string& dir, const std::string& db_path);

// A store over a fresh directory: through `logged`, which sees every read
// (none through a map), or with `mapped` straight over `host`, which reads
// index pages in place and sets disk room aside for appended records.
struct StoreFixture {
  explicit StoreFixture(size_t page_stack_size = kMinPageStack, bool mapped = false)
      : host(dir.path()),
        logged(host),
        store(mapped ? static_cast<Platform&>(host) : logged, page_stack_size) {}
  std::string Bytes(std::string_view name) const { return ReadFile(dir.File(name)); }

  TempDir dir;
  ScriptedHost host{dir.path()};
  LoggingHost logged;
  Store store;
};

// Runs `step`, which must raise the store's fault; returns it, or a fault
// with code -1 when the step returned.
Fault FatalEnd(const std::function<void()>& step);

// Adds key texts to an index, record numbers from `first` up.
void AddKeys(Store& store, IndexFileHandle& index, const std::vector<std::string>& keys,
             int32_t first = 1);
// Every entry of an index, from the start, as "key/record" texts.
std::vector<std::string> AllEntries(Store& store, IndexFileHandle& index);
// A key text of 20 characters for number n, ascending with n.
std::string NumberKey(int n);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_STORE_TEST_SUPPORT_H_
