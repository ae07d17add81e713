/*
 * Lets the store's tests watch, fail and alter the bytes beneath a store. LoggingHost opens a file
 * through its inner host and wraps it in a LoggingFile, which puts each transfer to the host's
 * `fail` and `log` before passing it on. The other functions decode and patch file bytes, or fill
 * and walk an index.
 */
#include "support/store_test_support.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/dos_error.h"

namespace ferrule::testing {

namespace {

// Read and Write are given no position, so the file keeps its own in offset_, set by Seek and
// moved on by transfers, to tell the log where each began. It refers to the host's `log` and
// `fail`, so the host must outlive it.
class LoggingFile : public testing::ForwardingFile {
 public:
  LoggingFile(LoggingHost& host, std::string name, std::unique_ptr<HostFile> inner)
      : ForwardingFile(std::move(inner)), host_(host), name_(std::move(name)) {}

  Status Read(void* buf, size_t n, size_t* got) override {
    *got = 0;
    if (int err = Note(false, n)) return Status(err);
    Status err = inner().Read(buf, n, got);
    // Moves by the bytes really read, which can be fewer than the n that was logged.
    offset_ += *got;
    return err;
  }
  Status Write(const void* buf, size_t n) override {
    if (int err = Note(true, n)) return Status(err);
    Status err = inner().Write(buf, n);
    offset_ += n;
    return err;
  }
  Status Seek(uint64_t offset) override {
    offset_ = offset;
    return inner().Seek(offset);
  }
  // Every read is to be seen (and may be failed): none through a map.
  Status Map(uint64_t, std::unique_ptr<HostMap>* map) override {
    map->reset();
    return Status(kDosInvalidFunction);
  }

 private:
  int Note(bool write, size_t n) {
    Transfer t{name_, write, offset_, n};
    // A transfer that `fail` refuses returns before the push, so it does not appear in the log.
    if (host_.fail)
      if (int err = host_.fail(t)) return err;
    host_.log.push_back(t);
    return 0;
  }

  LoggingHost& host_;
  std::string name_;
  uint64_t offset_ = 0;
};

}  // namespace

Status LoggingHost::OpenFile(std::string_view name, OpenMode mode,
                             std::unique_ptr<HostFile>* file) {
  std::unique_ptr<HostFile> opened;
  Status err = inner().OpenFile(name, mode, &opened);
  if (err.ok()) *file = std::make_unique<LoggingFile>(*this, std::string(name), std::move(opened));
  return err;
}

std::vector<int64_t> LoggingHost::Records(std::string_view file, bool write,
                                          size_t record_size) const {
  std::vector<int64_t> out;
  // Numbers count from 0: with 100-byte records, offset 300 is record 3, and so is 350, inside
  // that record.
  for (const Transfer& t : log)
    if (t.file == file && t.write == write)
      out.push_back(static_cast<int64_t>(t.offset / record_size));
  return out;
}

int32_t Le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  // Takes the highest byte first, so the bytes 01 02 00 00 give 513. at() throws when the field
  // runs past the end.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return static_cast<int32_t>(v);
}

uint16_t Le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(at)) |
                               static_cast<uint8_t>(bytes.at(at + 1)) << 8);
}

void PatchFile(const std::string& path, size_t at, std::string_view bytes) {
  // Opening for both reading and writing keeps the present contents; for writing alone it would
  // empty the file.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RestampCloseRecord(const std::string& dir, const std::string& db_path) {
  const std::string name = dir + "/" + db_path + ".CLS";
  const std::string text = ReadFile(name);
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::istringstream words(text.substr(at, end - at));
    at = end + 2;
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    struct stat st;
    // The first word is the extension of the file the line describes. A line with fewer than six
    // words, or whose file cannot be found, keeps its words.
    if (w.size() >= 6 && ::stat((dir + "/" + db_path + "." + w[0]).c_str(), &st) == 0) {
      w[1] = std::to_string(st.st_dev);
      w[2] = std::to_string(st.st_ino);
      w[3] = std::to_string(st.st_size);
      // Both times are whole nanoseconds: 5 s and 7 ns become 5000000007.
      w[4] = std::to_string(st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
      w[5] = std::to_string(st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec);
    }
    std::string line;
    for (const std::string& word : w) line += (line.empty() ? "" : " ") + word;
    out += line + "\r\n";
  }
  WriteFile(name, out);
}

std::string Int32Bytes(int32_t v) {
  std::string s(4, '\0');
  // The inverse of Le32, lowest byte first: -2 gives FE FF FF FF.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

// Catches a Fault alone; an exception of another type passes through to the test.
Fault FatalEnd(const std::function<void()>& step) {
  try {
    step();
  } catch (const Fault& fault) {
    return fault;
  }
  Fault returned;
  returned.code = -1;
  returned.message = "the step returned";
  return returned;
}

void AddKeys(Store& store, IndexFileHandle& index, const std::vector<std::string>& keys,
             int32_t first) {
  for (const std::string& k : keys) {
    // AddKey works on a copy, so the caller's texts stay as they are.
    std::string key = k;
    AddKey(store, index, first++, key);
  }
}

std::vector<std::string> AllEntries(Store& store, IndexFileHandle& index) {
  std::vector<std::string> out;
  // Makes the walk begin at the first entry, wherever the index stood before.
  index.depth = 0;
  int32_t record = 0;
  std::string key;
  while (NextKey(store, index, record, key)) out.push_back(key + "/" + std::to_string(record));
  return out;
}

std::string NumberKey(int n) {
  char buf[32];
  // The zeros make text order follow number order: without them 10 would sort before 9.
  std::snprintf(buf, sizeof buf, "KEY%017d", n);
  return buf;
}

}  // namespace ferrule::testing
