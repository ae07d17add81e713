#include "platform/pdf_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

#include "platform/dos_error.h"
#include "platform/page_grid.h"
#include "platform/program_end.h"

#ifdef FERRULE_HAVE_POPPLER
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>
#endif

namespace ferrule {

namespace {

constexpr const char* kPrintToText = "print the report to a text file";

std::string Refusal(const std::string& what) { return what + ": " + kPrintToText; }

}  // namespace

bool LooksLikePdf(std::string_view name, std::string_view opening) {
  if (opening.starts_with("%PDF-")) return true;
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".PDF";
}

#ifndef FERRULE_HAVE_POPPLER

bool PdfReportsBuilt() { return false; }

PdfOpening OpenPdfText(std::unique_ptr<HostFile> file, const std::string& name) {
  (void)name;
  if (file) (void)file->Close();
  PdfOpening opening;
  opening.refusal =
      Refusal("PDF reports are left out of this build of ferrule (it was built without Poppler)");
  return opening;
}

#else

bool PdfReportsBuilt() { return true; }

}  // namespace ferrule

// Poppler finds fonts through fontconfig, which keeps what it loaded for the
// life of the process: a cache, which the leak checker of a sanitized build
// would take for a leak.
#if defined(__SANITIZE_ADDRESS__)
#define FERRULE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FERRULE_LEAK_CHECKED 1
#endif
#endif
#ifdef FERRULE_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace ferrule {

namespace {

std::string OnPage(const std::string& what, int page) {
  return what + " on page " + std::to_string(page);
}

// Poppler reports what it could not parse on standard error; a damaged PDF
// is refused in one line of the program's own instead.
void Quiet(const std::string&, void*) {}

// The bytes of the PDF: the host's map of the file where it has one (the
// kernel's pages, not the program's memory), else the whole file read.
class PdfBytes {
 public:
  // False when the file cannot be read or is too large for the library.
  bool Load(HostFile& file) {
    uint64_t size = 0;
    if (!file.Size(&size).ok() || size == 0 || size > static_cast<uint64_t>(INT_MAX)) return false;
    if (file.Map(size, &map_).ok() && map_) {
      data_ = reinterpret_cast<const char*>(map_->data());
      size_ = map_->size();
      return true;
    }
    copy_.resize(static_cast<size_t>(size));
    size_t at = 0;
    if (!file.Seek(0).ok()) return false;
    while (at < copy_.size()) {
      size_t got = 0;
      if (!file.Read(copy_.data() + at, copy_.size() - at, &got).ok() || got == 0) return false;
      at += got;
    }
    data_ = copy_.data();
    size_ = copy_.size();
    return true;
  }
  const char* data() const { return data_; }
  int size() const { return static_cast<int>(size_); }

 private:
  std::unique_ptr<HostMap> map_;
  std::vector<char> copy_;
  const char* data_ = nullptr;
  size_t size_ = 0;
};

// The character a text report held where a PostScript print shows another:
// the standard encoding of PostScript fonts draws the apostrophe and the
// grave accent as the typographic quotes, and some drivers print a hyphen as
// a minus or a hyphen of their own. A report's text never held these.
char32_t AsPrinted(char32_t code) {
  switch (code) {
    case U'\u2019': return U'\'';
    case U'\u2018': return U'`';
    case U'\u2010':
    case U'\u2011':
    case U'\u2212': return U'-';
    default: return code;
  }
}

// A text box's characters, one a glyph, as the grid takes them.
void AddGlyphs(const poppler::text_box& box, std::vector<PageGlyph>& glyphs) {
  const poppler::ustring text = box.text();
  const bool upright = box.rotation() == 0 && box.get_wmode() != poppler::text_box::vertical_wmode;
  size_t glyph = 0;
  for (size_t i = 0; i < text.size(); ++i, ++glyph) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    code = AsPrinted(code);
    const poppler::rectf cell = box.char_bbox(glyph);
    if (cell.width() == 0 && cell.height() == 0) continue;  // a code with no glyph of its own
    glyphs.push_back({code, cell.x(), cell.y(), cell.width(), cell.height(), upright});
  }
}

class PdfTextFile : public HostFile {
 public:
  PdfTextFile(std::unique_ptr<HostFile> file, std::string name)
      : file_(std::move(file)), name_(std::move(name)) {}

  // Reads up to the first page with text. Empty, or the refusal.
  std::string Open() {
    poppler::set_debug_error_function(Quiet, nullptr);
    if (!bytes_.Load(*file_)) return Refusal("the PDF cannot be read");
    document_.reset(poppler::document::load_from_raw_data(bytes_.data(), bytes_.size()));
    if (!document_) return Refusal("a damaged PDF, or not a PDF");
    if (document_->is_locked())
      return Refusal("an encrypted PDF, which needs a password to be read");
    pages_ = document_->pages();
    // The grid comes from the first page with text: find it now.
    for (int p = 0; p < pages_; ++p) {
      std::string why;
      if (!ReadPage(p, &why)) return why;
      if (grid_.found) return {};
    }
    return "no text on any page, as in a scanned report: " + std::string(kPrintToText) +
           ", or read the PDF with OCR first";
  }

  Status Read(void* buf, size_t n, size_t* got) override {
    *got = 0;
    while (at_ >= text_.size() && next_ < pages_) {
      std::string why;
      if (!ReadPage(next_, &why)) throw ProgramEnd{kPdfRefused, "ferrule: " + name_ + ": " + why};
    }
    const size_t take = std::min(n, text_.size() - at_);
    std::copy_n(text_.data() + at_, take, static_cast<char*>(buf));
    at_ += take;
    *got = take;
    return Status::Ok();
  }
  Status Write(const void*, size_t) override { return Status(kDosAccessDenied); }
  Status Seek(uint64_t offset) override {
    if (offset != 0) return Status(kDosInvalidFunction);
    // From the first page again; the grid stays what it was.
    next_ = 0;
    text_.clear();
    at_ = 0;
    return Status::Ok();
  }
  Status Size(uint64_t*) override { return Status(kDosInvalidFunction); }
  Status Truncate(uint64_t) override { return Status(kDosAccessDenied); }
  Status Sync() override { return Status::Ok(); }
  Status Close() override {
    document_.reset();
    return file_ ? file_->Close() : Status::Ok();
  }

 private:
  // Makes page p the text to read next; false with the refusal in *why.
  bool ReadPage(int p, std::string* why) {
    std::unique_ptr<poppler::page> page(document_->create_page(p));
    std::vector<PageGlyph> glyphs;
    if (page)
      for (const poppler::text_box& box : page->text_list()) AddGlyphs(box, glyphs);
    const PlacedPage placed = PlaceOnGrid(glyphs, grid_);
    if (placed.fault != GridFault::kNone) {
      *why = Refusal(OnPage(GridFaultText(placed.fault), p + 1));
      return false;
    }
    text_ = PageText(placed, p == 0);
    at_ = 0;
    next_ = p + 1;
    return true;
  }

  std::unique_ptr<HostFile> file_;
  std::string name_;
  PdfBytes bytes_;
  std::unique_ptr<poppler::document> document_;
  int pages_ = 0;
  int next_ = 0;
  PageGrid grid_;
  std::string text_;  // the page being read
  size_t at_ = 0;
};

}  // namespace

PdfOpening OpenPdfText(std::unique_ptr<HostFile> file, const std::string& name) {
  auto text = std::make_unique<PdfTextFile>(std::move(file), name);
  PdfOpening opening;
  opening.refusal = text->Open();
  if (opening.refusal.empty()) {
    // Read from the first page, the one that gave the grid included.
    (void)text->Seek(0);
    opening.text = std::move(text);
  } else {
    (void)text->Close();
  }
  return opening;
}

#endif

}  // namespace ferrule
