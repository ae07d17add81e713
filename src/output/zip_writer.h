#ifndef FERRULE_OUTPUT_ZIP_WRITER_H_
#define FERRULE_OUTPUT_ZIP_WRITER_H_

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/deflate_chunks.h"
#include "platform/platform.h"

namespace ferrule {

// One finished member of a zip archive, as its central directory names it.
struct ZipEntry {
  std::string name;
  uint64_t offset = 0;  // of its local header, from the start of the file
  uint32_t crc = 0;
  uint64_t packed = 0, size = 0;
};

// Writes a zip archive member by member through a HostFile, deflating as it
// goes in chunks (deflate_chunks.h) on the pool's threads, so that a member
// of any length costs the memory of a few chunks a thread.
// Members carry their sizes in a data descriptor after the data (the sizes
// are not known when the local header is written). Without zip64, a member
// and the whole file stay below 4 GiB: the caller keeps its members smaller
// (kZipMemberLimit).
//
// A member may begin with a reserved span: `Reserve(n)` writes n blanks as
// a stored block, and `Fill` overwrites them in place later (same length),
// before the member ends. So a part whose head depends on what follows it
// (a worksheet's column widths) is still written in one pass.
//
// Every failure of the file ends the program with its DOS error
// (ProgramEnd); `what` names the file on standard error.
class ZipWriter {
 public:
  // `pool` null: the chunks are deflated on the calling thread.
  ZipWriter(HostFile& file, std::string what, DeflatePool* pool = nullptr);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void Begin(std::string_view name);
  // At the start of a member only; n at most 65535.
  void Reserve(size_t n);
  void Write(std::string_view data);
  // Room for `n` bytes (at most kDeflateChunk) at the end of the member so
  // far, which Commit(used) then takes: a caller that builds its data in
  // place spares a copy.
  char* Room(size_t n);
  void Commit(size_t used);
  void Fill(std::string_view text);  // exactly the reserved length
  void End();
  // A whole member at once.
  void Add(std::string_view name, std::string_view data);

  // Copies the members another ZipWriter made in `from` (a file of members
  // without a central directory, `from_size` bytes) behind the members so
  // far; `entries` are theirs, with offsets in `from`.
  void AppendMembers(HostFile& from, uint64_t from_size, const std::vector<ZipEntry>& entries);

  // The central directory and its end record. The file is left open.
  void Finish();
  // Everything so far into the file (members without a directory).
  void Flush();

  uint64_t member_size() const { return size_; }  // uncompressed, so far
  uint64_t position() const { return pos_; }
  const std::vector<ZipEntry>& entries() const { return entries_; }

 private:
  void Put(const void* data, size_t n);  // raw bytes at pos_
  [[noreturn]] void Fail(int err, const std::string& doing);
  // The chunk being filled handed over; with `last`, the member's last.
  void SubmitChunk(bool last);
  // The oldest chunk handed over, once deflated, into the file.
  void PutOldest();

  HostFile& file_;
  std::string what_;
  DeflatePool* pool_;                   // none without threads
  std::unique_ptr<ChunkDeflater> own_;  // without threads
  std::unique_ptr<DeflateChunk> filling_;
  std::deque<std::unique_ptr<DeflateChunk>> in_flight_, spare_;
  std::vector<ZipEntry> entries_;
  std::vector<char> out_;  // bytes waiting for the file
  size_t out_used_ = 0;
  uint64_t pos_ = 0;
  bool open_ = false;
  bool failed_ = false;  // a write failed: nothing more reaches the file
  ZipEntry current_;
  uint64_t size_ = 0;       // uncompressed bytes of the member
  uint32_t crc_rest_ = 0;   // crc of what follows the reserved span
  uint64_t rest_size_ = 0;  // and its length
  uint64_t reserved_at_ = 0;
  std::string reserved_;  // the reserved span's text (blanks until Fill)
};

// The deflate level: the fastest, for worksheets repeat themselves a lot.
inline constexpr int kZipLevel = 1;

// Members kept below this many uncompressed bytes keep the archive within
// what a zip without its 64-bit extension can describe; End refuses a
// member past 4 GiB.
inline constexpr uint64_t kZipMemberLimit = 3'500'000'000ULL;

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_ZIP_WRITER_H_
