#include "platform/text_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/pdf_text.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {
// Large enough that a million-record run makes few system calls.
constexpr size_t kReadBufferSize = 256 * 1024;
constexpr char kCtrlZ = 26;
}  // namespace

TextReader::TextReader(std::unique_ptr<HostFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)), buf_(kReadBufferSize) {}

void TextReader::ReadPdfText() {
  convert_ = Utf8ToCp437;
  from_pdf_ = true;
}

bool TextReader::Fill() {
  if (ended_ || !file_) return false;
  size_t got = 0;
  Status err = file_->Read(buf_.data(), buf_.size(), &got);
  if (!err.ok()) EndWithIoError(kDosDiskRead, "reading " + name_);
  pos_ = 0;
  len_ = got;
  if (got == 0) ended_ = true;
  return got > 0;
}

namespace {

// The end of the run of bytes other than CR, LF and Ctrl+Z at `p`. Every
// line of every listing passes here on the run's one reading thread: one
// pass that looks for the three at once costs a third of three searches.
const char* RunEnd(const char* p, size_t n) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i z = _mm_set1_epi8(kCtrlZ);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i ends =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                     _mm_cmpeq_epi8(bytes, z));
    if (const int mask = _mm_movemask_epi8(ends))
      return p + i + __builtin_ctz(static_cast<unsigned>(mask));
  }
  for (; i < n; ++i)
    if (p[i] == '\n' || p[i] == '\r' || p[i] == kCtrlZ) return p + i;
  return p + n;
#else
  const char* end = p + n;
  if (const void* lf = std::memchr(p, '\n', n)) end = static_cast<const char*>(lf);
  if (const void* cr = std::memchr(p, '\r', end - p)) end = static_cast<const char*>(cr);
  if (const void* z = std::memchr(p, kCtrlZ, end - p)) end = static_cast<const char*>(z);
  return end;
#endif
}

}  // namespace

int TextReader::Peek() {
  if (pos_ >= len_ && !Fill()) return -1;
  char ch = buf_[pos_];
  if (ch == kCtrlZ) {
    // The buffer stays as it is, for TextAfterEnd; every later Peek finds
    // the same Ctrl+Z.
    ended_ = true;
    after_ctrl_z_unread_ = true;
    return -1;
  }
  return static_cast<unsigned char>(ch);
}

bool TextReader::AtEnd() { return Peek() < 0; }

bool TextReader::TextAfterEnd() {
  if (!after_ctrl_z_unread_ || !file_) return text_after_end_;
  after_ctrl_z_unread_ = false;
  for (;;) {
    for (; pos_ < len_; ++pos_) {
      const char ch = buf_[pos_];
      if (ch != kCtrlZ && ch != '\r' && ch != '\n' && ch != ' ' && ch != '\t') {
        text_after_end_ = true;
        pos_ = len_ = 0;
        return true;
      }
    }
    size_t got = 0;
    if (!file_->Read(buf_.data(), buf_.size(), &got).ok())
      EndWithIoError(kDosDiskRead, "reading " + name_);
    pos_ = 0;
    len_ = got;
    if (got == 0) return false;
  }
}

void TextReader::ReadLine(std::string* line, ExtraLetters* letters) {
  if (convert_ == nullptr) {
    ReadBytes(line, kMaxLineLength);
    return;
  }
  // A character takes up to 4 bytes of UTF-8.
  ReadBytes(&raw_, 4 * kMaxLineLength);
  *line = convert_(raw_, &lacking_, letters, &kept_);
  if (line->size() > kMaxLineLength) line->resize(kMaxLineLength);
}

void TextReader::ReadBytes(std::string* line, size_t most) {
  line->clear();
  for (;;) {
    int ch = Peek();
    if (ch < 0) return;
    if (ch == '\r' || ch == '\n') {
      ++pos_;
      if (ch == '\r' && Peek() == '\n') ++pos_;
      return;
    }
    // Copy the run of ordinary bytes in the buffer at once; memchr finds
    // its end far faster than a byte loop on lines of 150 characters.
    size_t start = pos_;
    pos_ = RunEnd(buf_.data() + start, len_ - start) - buf_.data();
    size_t room = most - std::min(line->size(), most);
    line->append(buf_.data() + start, std::min(room, pos_ - start));
  }
}

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
}  // namespace

bool TextReader::TakeUtf8Mark() {
  if (pos_ >= len_) Fill();
  if (len_ - pos_ >= kUtf8Mark.size() &&
      std::string_view(buf_.data() + pos_, kUtf8Mark.size()) == kUtf8Mark) {
    pos_ += kUtf8Mark.size();
    utf8_mark_ = true;
  }
  return utf8_mark_;
}

void TextReader::Rewind() {
  if (!file_) return;
  if (!file_->Seek(0).ok()) EndWithIoError(kDosDiskRead, "rewinding " + name_);
  pos_ = len_ = 0;
  ended_ = false;
  after_ctrl_z_unread_ = text_after_end_ = false;
  lacking_ = kept_ = 0;
  if (utf8_mark_) {
    utf8_mark_ = false;
    TakeUtf8Mark();
  }
}

void TextReader::Close() {
  if (!file_) return;
  Status err = file_->Close();
  file_.reset();
  if (!err.ok()) EndWithIoError(err.code(), "closing " + name_);
}

TextWriter::TextWriter(std::unique_ptr<HostFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)), buf_(new char[kBufferSize]) {}

TextWriter::~TextWriter() {
  // A writer dropped without Close (the program ends on a fault) still puts
  // on disk what was written before the fault.
  if (file_ && !failed_ && used_ > 0) (void)file_->Write(buf_.get(), used_);
}

void TextWriter::Append(std::string_view text) {
  while (!text.empty()) {
    size_t n = std::min(text.size(), kBufferSize - used_);
    std::memcpy(buf_.get() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
    if (used_ == kBufferSize) Flush();
  }
}

void TextWriter::Flush() {
  if (!file_ || (used_ == 0 && !failed_)) return;
  // After a failed write the file may end inside a line; anything appended
  // behind that (a trailer, say) would make a torn file look finished.
  if (failed_) {
    used_ = 0;
    EndWithIoError(kDosDiskWrite, "writing " + name_);
  }
  Status err = file_->Write(buf_.get(), used_);
  used_ = 0;
  if (!err.ok()) {
    failed_ = true;
    EndWithIoError(kDosDiskWrite, "writing " + name_);
  }
}

void TextWriter::Sync() {
  Flush();
  if (Status err = file_ ? file_->Sync() : Status::Ok(); !err.ok())
    EndWithIoError(err.code(), "syncing " + name_);
}

void TextWriter::Close() {
  if (!file_) return;
  // The file is closed even when the last bytes cannot be written, so a
  // second Close does nothing.
  try {
    Flush();
  } catch (const ProgramEnd&) {
    (void)file_->Close();
    file_.reset();
    throw;
  }
  Status err = file_->Close();
  file_.reset();
  if (!err.ok()) EndWithIoError(kDosDiskWrite, "closing " + name_);
}

std::string OpenFailureReason(Platform& host, std::string_view name, int dos_error) {
  if (dos_error == kDosAccessDenied) {
    std::string kind = host.NonRegularKind(name);
    if (!kind.empty()) return kind + ", not a regular file";
    kind = host.UnsafeKind(name);
    if (!kind.empty()) return kind + ", not written";
  }
  return DosErrorName(dos_error);
}

std::unique_ptr<TextReader> OpenTextReader(Platform& host, std::string_view name) {
  std::unique_ptr<HostFile> file;
  Status err = host.OpenFile(name, OpenMode::kRead, &file);
  if (!err.ok())
    EndWithIoError(err.code(), "opening " + std::string(name),
                   OpenFailureReason(host, name, err.code()));
  return TextReaderOf(std::move(file), name);
}

std::unique_ptr<TextReader> TextReaderOf(std::unique_ptr<HostFile> file, std::string_view name) {
  // The first bytes tell a PDF whatever its name; a file too short to hold
  // them is text.
  char opening[5] = {};
  size_t got = 0;
  if (!file->Read(opening, sizeof opening, &got).ok() || !file->Seek(0).ok())
    EndWithIoError(kDosDiskRead, "reading " + std::string(name));
  if (!LooksLikePdf(name, std::string_view(opening, got)))
    return std::make_unique<TextReader>(std::move(file), std::string(name));
  PdfOpening pdf = OpenPdfText(std::move(file), std::string(name));
  if (!pdf.text)
    throw ProgramEnd{kPdfRefused, "ferrule: " + std::string(name) + ": " + pdf.refusal};
  auto reader = std::make_unique<TextReader>(std::move(pdf.text), std::string(name));
  reader->ReadPdfText();
  return reader;
}

std::unique_ptr<TextWriter> CreateTextWriter(Platform& host, std::string_view name) {
  std::unique_ptr<HostFile> file;
  Status err = host.OpenFile(name, OpenMode::kCreate, &file);
  if (!err.ok())
    EndWithIoError(err.code(), "creating " + std::string(name),
                   OpenFailureReason(host, name, err.code()));
  return std::make_unique<TextWriter>(std::move(file), std::string(name));
}

}  // namespace ferrule
