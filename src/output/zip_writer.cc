#include "output/zip_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

constexpr size_t kBufferSize = 256 * 1024;
// Members are stamped 1 January 1980, 00:00, the first day a zip can hold:
// the same run gives the same bytes.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kVersion = 20;             // 2.0: deflate
constexpr uint16_t kFlags = 0x0008 | 0x0800;  // sizes after the data; UTF-8 names
constexpr uint16_t kDeflated = 8;
constexpr uint64_t kMaxOffset = 0xFFFFFFFFULL;
// Chunks handed over before the oldest goes into the file: some 256 KB
// each, enough to keep the deflate threads of a run's default busy while
// the thread that makes the XML fills the next. The same on one thread and
// on many, so that the file is written at the same points of the XML
// whatever the threads, and a write that fails (a full disk) meets the
// same record.
constexpr size_t kInFlight = 4;

void Le16(std::string& b, uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Le32(std::string& b, uint64_t v) {
  Le16(b, static_cast<uint32_t>(v & 0xFFFF));
  Le16(b, static_cast<uint32_t>((v >> 16) & 0xFFFF));
}

}  // namespace

ZipWriter::ZipWriter(HostFile& file, std::string what, DeflatePool* pool)
    : file_(file),
      what_(std::move(what)),
      pool_(pool && pool->threads() > 0 ? pool : nullptr),
      out_(kBufferSize) {
  if (!pool_) own_ = std::make_unique<ChunkDeflater>(kZipLevel);
}

ZipWriter::~ZipWriter() {
  // A chunk a thread still deflates must not go before it is done.
  if (pool_)
    for (auto& chunk : in_flight_) pool_->Wait(*chunk);
}

void ZipWriter::SubmitChunk(bool last) {
  if (!filling_) filling_ = std::make_unique<DeflateChunk>();
  filling_->last = last;
  if (!pool_) {
    own_->Deflate(*filling_);
  } else {
    pool_->Submit(*filling_);
  }
  in_flight_.push_back(std::move(filling_));
  if (!spare_.empty()) {
    filling_ = std::move(spare_.front());
    spare_.pop_front();
    filling_->in_size = 0;
  }
  while (in_flight_.size() > kInFlight) PutOldest();
}

void ZipWriter::PutOldest() {
  std::unique_ptr<DeflateChunk> chunk = std::move(in_flight_.front());
  in_flight_.pop_front();
  if (pool_) pool_->Wait(*chunk);
  if (chunk->failed) Fail(kDosNotEnoughMemory, "compressing");
  Put(chunk->out.data(), chunk->out.size());
  crc_rest_ = static_cast<uint32_t>(
      crc32_combine(crc_rest_, chunk->crc, static_cast<z_off_t>(chunk->in_size)));
  spare_.push_back(std::move(chunk));
}

void ZipWriter::Fail(int err, const std::string& doing) {
  // Set first, so a later Flush fails again instead of writing on after lost bytes.
  failed_ = true;
  EndWithIoError(err, doing + " " + what_);
}

void ZipWriter::Flush() {
  if (failed_) Fail(kDosDiskWrite, "writing");
  if (out_used_ == 0) return;
  size_t n = out_used_;
  out_used_ = 0;
  if (Status err = file_.Write(out_.data(), n); !err.ok()) Fail(err.code(), "writing");
}

void ZipWriter::Put(const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  pos_ += n;
  while (n > 0) {
    if (out_used_ == out_.size()) Flush();
    size_t take = std::min(n, out_.size() - out_used_);
    std::memcpy(out_.data() + out_used_, p, take);
    out_used_ += take;
    p += take;
    n -= take;
  }
}

void ZipWriter::Begin(std::string_view name) {
  // Offsets past 4 GiB need the 64-bit extension this writer leaves out:
  // refused rather than written wrapped.
  if (pos_ > kMaxOffset) Fail(kDosDiskWrite, "4 GiB reached in");
  current_ = ZipEntry{};
  current_.name = name;
  current_.offset = pos_;
  size_ = rest_size_ = 0;
  crc_rest_ = crc32(0, nullptr, 0);
  reserved_.clear();
  if (filling_) filling_->in_size = 0;
  std::string h;
  Le32(h, 0x04034b50);
  Le16(h, kVersion);
  Le16(h, kFlags);
  Le16(h, kDeflated);
  Le16(h, kDosTime);
  Le16(h, kDosDate);
  Le32(h, 0);  // crc, sizes: in the data descriptor
  Le32(h, 0);
  Le32(h, 0);
  Le16(h, static_cast<uint32_t>(name.size()));
  Le16(h, 0);
  h += name;
  Put(h.data(), h.size());
  open_ = true;
}

void ZipWriter::Reserve(size_t n) {
  // A stored block that is not the last one: BFINAL 0, BTYPE 00, then its
  // length and the length's complement; the deflated data follows it.
  std::string h(1, '\0');
  // The length has 16 bits, so `n` can be at most 65535. This must come right after Begin: the
  // block's header fills one whole byte only where no deflated bits came before it.
  Le16(h, static_cast<uint32_t>(n));
  Le16(h, static_cast<uint32_t>(~n & 0xFFFF));
  Put(h.data(), h.size());
  reserved_at_ = pos_;
  reserved_.assign(n, ' ');
  Put(reserved_.data(), n);
  // `rest_size_` leaves these bytes out, because their checksum is taken separately in End.
  size_ += n;
}

void ZipWriter::Fill(std::string_view text) {
  reserved_.replace(0, std::min(text.size(), reserved_.size()), text.substr(0, reserved_.size()));
  Flush();
  if (Status err = file_.WriteAt(reserved_at_, reserved_.data(), reserved_.size()); !err.ok())
    Fail(err.code(), "writing");
  if (Status err = file_.Seek(pos_); !err.ok()) Fail(err.code(), "seeking in");
}

void ZipWriter::Write(std::string_view data) {
  size_ += data.size();
  rest_size_ += data.size();
  while (!data.empty()) {
    if (!filling_) filling_ = std::make_unique<DeflateChunk>();
    DeflateChunk& chunk = *filling_;
    const size_t take = std::min(data.size(), kDeflateChunk - chunk.in_size);
    std::memcpy(chunk.in.get() + chunk.in_size, data.data(), take);
    chunk.in_size += take;
    data.remove_prefix(take);
    if (chunk.in_size == kDeflateChunk) SubmitChunk(false);
  }
}

char* ZipWriter::Room(size_t n) {
  if (!filling_) filling_ = std::make_unique<DeflateChunk>();
  if (filling_->in_size + n > kDeflateChunk) {
    SubmitChunk(false);
    if (!filling_) filling_ = std::make_unique<DeflateChunk>();
  }
  return filling_->in.get() + filling_->in_size;
}

void ZipWriter::Commit(size_t used) {
  size_ += used;
  rest_size_ += used;
  filling_->in_size += used;
  if (filling_->in_size == kDeflateChunk) SubmitChunk(false);
}

void ZipWriter::End() {
  if (!open_) return;
  uint64_t data_at = current_.offset + 30 + current_.name.size();
  SubmitChunk(true);
  while (!in_flight_.empty()) PutOldest();
  current_.crc = crc_rest_;
  if (!reserved_.empty()) {
    uint32_t head = crc32(0, reinterpret_cast<const Bytef*>(reserved_.data()),
                          static_cast<uInt>(reserved_.size()));
    current_.crc =
        static_cast<uint32_t>(crc32_combine(head, crc_rest_, static_cast<z_off_t>(rest_size_)));
  }
  current_.size = size_;
  current_.packed = pos_ - data_at;
  // A member past 4 GiB (a table of texts of many millions of records)
  // needs the 64-bit extension: refused rather than written wrapped.
  if (current_.size > kMaxOffset || current_.packed > kMaxOffset)
    Fail(kDosDiskWrite, "4 GiB reached in");
  std::string d;
  Le32(d, 0x08074b50);
  Le32(d, current_.crc);
  Le32(d, current_.packed);
  Le32(d, current_.size);
  Put(d.data(), d.size());
  entries_.push_back(current_);
  open_ = false;
}

void ZipWriter::Add(std::string_view name, std::string_view data) {
  Begin(name);
  Write(data);
  End();
}

void ZipWriter::AppendMembers(HostFile& from, uint64_t from_size,
                              const std::vector<ZipEntry>& entries) {
  const uint64_t base = pos_;
  std::vector<char> buf(kBufferSize);
  for (uint64_t at = 0; at < from_size;) {
    size_t got = 0;
    size_t want = static_cast<size_t>(std::min<uint64_t>(buf.size(), from_size - at));
    if (Status err = from.ReadAt(at, buf.data(), want, &got); !err.ok())
      Fail(err.code(), "reading the members for");
    if (got == 0) Fail(kDosDiskRead, "reading the members for");
    Put(buf.data(), got);
    at += got;
  }
  for (ZipEntry e : entries) {
    e.offset += base;
    entries_.push_back(e);
  }
}

void ZipWriter::Finish() {
  const uint64_t dir_at = pos_;
  if (dir_at > kMaxOffset) Fail(kDosDiskWrite, "4 GiB reached in");
  for (const ZipEntry& e : entries_) {
    std::string c;
    Le32(c, 0x02014b50);
    Le16(c, kVersion);
    Le16(c, kVersion);
    Le16(c, kFlags);
    Le16(c, kDeflated);
    Le16(c, kDosTime);
    Le16(c, kDosDate);
    Le32(c, e.crc);
    Le32(c, e.packed);
    Le32(c, e.size);
    Le16(c, static_cast<uint32_t>(e.name.size()));
    Le16(c, 0);  // extra
    Le16(c, 0);  // comment
    Le16(c, 0);  // disk
    Le16(c, 0);  // internal attributes
    Le32(c, 0);  // external attributes
    Le32(c, e.offset);
    c += e.name;
    Put(c.data(), c.size());
  }
  std::string end;
  Le32(end, 0x06054b50);
  Le16(end, 0);
  Le16(end, 0);
  Le16(end, static_cast<uint32_t>(entries_.size()));
  Le16(end, static_cast<uint32_t>(entries_.size()));
  // `pos_` has moved past the directory, so the difference is its size.
  Le32(end, pos_ - dir_at);
  Le32(end, dir_at);
  Le16(end, 0);
  Put(end.data(), end.size());
  // Puts the last bytes into the file; closing it is left to the caller.
  Flush();
}

}  // namespace ferrule
