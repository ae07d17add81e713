#ifndef FERRULE_PLATFORM_TEXT_FILE_H_
#define FERRULE_PLATFORM_TEXT_FILE_H_

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace ferrule {

// Longest line the program holds; the rest of a longer line is skipped.
inline constexpr size_t kMaxLineLength = 255;

// Reads a DOS text file line by line. A line ends at CR LF, at a lone CR or
// at a lone LF; character 26 or the physical end ends the text. Only the
// current buffer is held, so any file size and any line length stream.
// A failed read ends the program with I/O error 100 (ProgramEnd).
class TextReader {
 public:
  TextReader(std::unique_ptr<HostFile> file, std::string name);

  // The next line, at most kMaxLineLength bytes; at the end, an empty line.
  // With `letters`, a letter code page 437 lacks keeps its stand-in byte
  // there (platform/cp437.h); without, it is read as kNotInCp437.
  void ReadLine(std::string* line, ExtraLetters* letters = nullptr);
  // Text in another character set: each line is turned into code page 437
  // by `convert` (Utf8ToCp437, Latin1ToCp437) before it is cut to
  // kMaxLineLength, which then counts characters, not bytes.
  // The text of a PDF report (platform/pdf_text.h) is UTF-8 whatever the
  // report's character set is said to be, and keeps its converter.
  using Converter = std::string (*)(std::string_view text, size_t* lacking, ExtraLetters* letters,
                                    size_t* kept);
  void ConvertWith(Converter convert) {
    if (!from_pdf_) convert_ = convert;
  }
  bool converts() const { return convert_ != nullptr; }
  // Makes this the reader of a PDF report's text.
  void ReadPdfText();
  bool from_pdf() const { return from_pdf_; }
  // Characters read so far that code page 437 lacks (since the last
  // Rewind), and of them the letters kept by their stand-in bytes or their
  // nearest letter.
  size_t lacking() const { return lacking_; }
  size_t kept() const { return kept_; }
  // Either of them: what the reading of records looks at once a line.
  bool met_lacking() const { return (lacking_ | kept_) != 0; }
  // True when no character of the text is left.
  bool AtEnd();
  // Once AtEnd: true when a Ctrl+Z ended the text and the file holds more
  // after it than line ends, blanks and further Ctrl+Z bytes, so that
  // lines were left unread. Reads on towards the physical end to know.
  bool TextAfterEnd();
  // True when the file begins with the UTF-8 byte order mark, which is then
  // passed over, now and after every Rewind. Called before the first read.
  bool TakeUtf8Mark();
  // Starts again at the first line.
  void Rewind();
  void Close();
  const std::string& name() const { return name_; }

 private:
  void ReadBytes(std::string* line, size_t most);  // a line of at most `most` bytes
  bool Fill();                                     // false at the physical end
  int Peek();                                      // next byte, or -1 at the end of the text

  std::unique_ptr<HostFile> file_;
  std::string name_;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;
  bool ended_ = false;  // physical end or Ctrl+Z seen
  // A Ctrl+Z ended the text, and what follows it (from pos_) is not yet
  // looked at; then whether it holds text.
  bool after_ctrl_z_unread_ = false;
  bool text_after_end_ = false;
  Converter convert_ = nullptr;
  bool from_pdf_ = false;
  std::string raw_;  // the line as read, before convert_
  size_t lacking_ = 0;
  size_t kept_ = 0;
  bool utf8_mark_ = false;
};

// Writes a DOS text file: every line ends with CR LF, no end-of-file mark.
// Buffered; a failed write or close ends the program with I/O error 101.
// After a failed write nothing more reaches the file (each later Flush or
// Close ends the program again), and Close closes the file even when it
// fails, so a second Close does nothing.
class TextWriter {
 public:
  TextWriter(std::unique_ptr<HostFile> file, std::string name);
  ~TextWriter();

  // A DIF record is some 120 small writes: the common case, a text that
  // fits in the buffer, is a copy and nothing more.
  void Write(std::string_view text) {
    if (text.size() < kBufferSize - used_) {
      // An empty view may hold no pointer at all, which memcpy must not see.
      if (!text.empty()) std::memcpy(buf_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      Append(text);
    }
  }
  void WriteLine(std::string_view text = {}) {
    Write(text);
    Write("\r\n");
  }
  void Flush();
  // Flushes, then returns once the file's bytes are on the disk itself.
  void Sync();
  void Close();
  const std::string& name() const { return name_; }

 private:
  static constexpr size_t kBufferSize = 256 * 1024;
  void Append(std::string_view text);  // filling the buffer and flushing it

  std::unique_ptr<HostFile> file_;
  std::string name_;
  std::unique_ptr<char[]> buf_;
  size_t used_ = 0;
  bool failed_ = false;  // a write failed: the file may end inside a line
};

// Why opening `name` failed with `dos_error`, for standard error: "a FIFO,
// not a regular file" and the like for a name OpenFile refuses as not a
// regular file, otherwise the DOS error's name ("file not found", ...).
std::string OpenFailureReason(Platform& host, std::string_view name, int dos_error);

// Opens `name` for reading, or ends the program with the open's I/O error.
// A PDF (named .PDF, or starting with "%PDF-") is read as the text it
// prints (platform/pdf_text.h); one that is no print of lines ends the
// program with kPdfRefused and the reason.
std::unique_ptr<TextReader> OpenTextReader(Platform& host, std::string_view name);
// The same for a file already open: a reader of its text, or of the text a
// PDF prints.
std::unique_ptr<TextReader> TextReaderOf(std::unique_ptr<HostFile> file, std::string_view name);
// Creates (or empties) `name`, or ends the program with the I/O error.
std::unique_ptr<TextWriter> CreateTextWriter(Platform& host, std::string_view name);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_TEXT_FILE_H_
