#ifndef FERRULE_CORE_REPORT_READER_H_
#define FERRULE_CORE_REPORT_READER_H_

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/line_patterns.h"
#include "core/page_heading.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace ferrule {

// The one reading of a printed report: the split writes its numbered line
// files from it, and the draft, the help-file check and its warnings read
// the same lines, so that a listing, a heading or a refusal is the same in
// each of them.
//
// Layout: up to 14 lines and the first page break (a line holding a form
// feed) are dropped; the lines up to the first "START REPORT" are listing
// 1; after each marker the lines up to and including the next page break
// are dropped and the following lines are the next listing. The first line
// of a listing is never a marker, nor a page break inside it. The marker
// that ends the last listing asked for, and all after it, is not read.
// The end of the text (the physical end or a Ctrl+Z) ends the current
// listing wherever it comes.
//
// A page break inside a listing (a line whose first character is a form
// feed) with a heading count drops that many heading lines after it; with
// none, the count is taken from the first page whose lines repeat the
// listing's opening heading. A page break whose own line goes on with
// data, or whose next line reads as a record (by the listing's line
// patterns, or by a key in the key columns shaped like the listing's last
// record's), is a record line with the form feed removed. A page whose
// lines match nothing known ends the reading before they are read.

inline constexpr std::string_view kSectionMarker = "START REPORT";
// The first page break must stand within this many lines of the report.
inline constexpr int kFirstPageBreakWithin = 15;

inline bool IsPageBreak(std::string_view line) { return line.find('\f') != std::string_view::npos; }
inline bool IsSectionMarker(std::string_view line) {
  return line.find(kSectionMarker) != std::string_view::npos;
}

// The form-feed test, shared with the record reading. A form feed (12)
// that is the first or last character of `line` is deleted: false. One
// inside the line becomes a blank with CR LF before it, so that written to
// a text file the line becomes two lines; the line is then cut to 255
// characters: true. Only the first form feed is looked at; without one the
// line is unchanged and the answer is false.
bool StripFormFeed(std::string& line);

// Where the reader takes the report's lines from, as a TextReader gives
// them (an empty line past the end).
class ReportSource {
 public:
  virtual ~ReportSource() = default;
  virtual bool AtEnd() = 0;
  virtual void ReadLine(std::string* line) = 0;
};

class TextReportSource : public ReportSource {
 public:
  explicit TextReportSource(TextReader& reader) : reader_(reader) {}
  bool AtEnd() override { return reader_.AtEnd(); }
  void ReadLine(std::string* line) override { reader_.ReadLine(line); }

 private:
  TextReader& reader_;
};

class LinesReportSource : public ReportSource {
 public:
  explicit LinesReportSource(const std::vector<std::string>& lines) : lines_(lines) {}
  bool AtEnd() override { return next_ >= lines_.size(); }
  void ReadLine(std::string* line) override {
    if (next_ < lines_.size())
      *line = lines_[next_++];
    else
      line->clear();
  }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

// What the help file tells the reading; a draft has none of it.
struct ReportReading {
  int listings = 3;       // the numbered line files (1-3)
  int heading_lines = 0;  // page heading lines said (help file line 5); 0: none
  const LinePatterns* patterns = nullptr;
  // Each listing's key: column (0 counts as 1) and length; length 0: none.
  std::array<std::pair<int, int>, 4> keys{};
};

// What a line of the report is.
enum class ReportItem : uint8_t {
  kSection,    // dropped: before the first page break, or a marker and its page
  kPageBreak,  // a page break that opens a listing or a page inside it
  kHeading,    // a page heading line dropped, with the count said or taken
  kRecord,     // copied to its listing's numbered line file
  kNotRecord,  // copied too, but not a record by the listing's line patterns
  kNotice,     // not a line: something about the page heading to say
  kEnd,        // not a line: the reading ends
};

enum class HeadingNotice : uint8_t { kShorter, kLonger, kCountTaken };

enum class ReportEnd : uint8_t {
  kReport,          // the text ended
  kMarker,          // the marker after the last listing asked for
  kBetween,         // the text ended after a marker, before the next listing
  kNoFirstBreak,    // no page break within the first 15 lines: refused
  kUnknownHeading,  // a page inside a listing matches nothing known: refused
};

struct ReportLine {
  ReportItem item = ReportItem::kEnd;
  int listing = 0;             // 1-3; 0 before the first page break
  int number = 0;              // its line in the report (from 1)
  std::string text;            // a record with its form feed taken out; else as read
  bool split_in_two = false;   // a record whose mid-line form feed made it two
  bool began_page = false;     // a record whose line began with a form feed
  bool opens_listing = false;  // kPageBreak: the page break that opens the listing
  int heading_count = 0;       // kHeading, kNotice: the heading count
  bool count_taken = false;    // kHeading: the count was taken from a page
  HeadingNotice notice = HeadingNotice::kShorter;  // kNotice
  int page_line = 0;                   // kNotice, kUnknownHeading: the page break's line
  ReportEnd end = ReportEnd::kReport;  // kEnd
  int found = 0;                       // kEnd: the listings that began
};

class ReportReader {
 public:
  ReportReader(ReportSource& source, const ReportReading& reading);

  // The next line and what it is, into *line (its text's room is reused);
  // false once the end has been given.
  bool Next(ReportLine* line);

  // The lines read from the source so far.
  int lines_read() const { return number_; }
  // The page heading count in force (said, or taken; 0: none yet).
  int heading_lines() const { return heading_.lines(); }

 private:
  bool AtEnd() { return pending_.empty() && source_.AtEnd(); }
  // The next line, a line handed back first; its number in the report.
  int ReadLine(std::string* line) {
    if (pending_.empty()) {
      source_.ReadLine(line);
      return ++number_;
    }
    return ReadHandedBack(line);
  }
  int ReadHandedBack(std::string* line);
  void HandBack(std::string line, int number) { pending_.emplace_front(std::move(line), number); }
  void Push(ReportItem item, std::string text, int number);
  void PushNotice(HeadingNotice notice, int page_line);
  void PushEnd(ReportEnd end, int number = 0);
  void ReadOpening();
  void Marker(std::string line, int number);
  void SkipPageHeading(std::string line, int page_line);
  bool TakeCountFromPage(const std::string& line, int page_line);
  bool ReadsAsRecord(const std::string& line) const;
  void Record(ReportLine* out, int number);

  ReportSource& source_;
  ReportReading reading_;
  PageHeading heading_;
  std::deque<std::pair<std::string, int>> pending_;  // lines handed back, with their numbers
  std::deque<ReportLine> queue_;                     // verdicts not yet given
  int number_ = 0;
  int k_ = 1;
  int found_ = 0;  // listings begun
  bool started_ = false;
  bool in_listing_ = false;  // the first page break has been read
  bool done_ = false;
  bool opening_line_ = false;    // the next line opens a listing after a marker
  std::array<int, 4> copied_{};  // lines copied to each listing
  // Each listing's last record's key cut, kept only while a page break may
  // still have to be read without a heading count; a fixed room, so that
  // keeping it costs a record no allocation.
  struct LastKey {
    std::array<char, 64> text{};
    uint8_t size = 0;
    std::string_view view() const { return {text.data(), size}; }
  };
  std::array<LastKey, 4> last_key_{};
};

// Reads the text file `name` on `host` (as a run reads it) with the report
// reader, handing each verdict to `take`; false when it cannot be opened.
template <typename Take>
bool EachReportLine(Platform& host, std::string_view name, const ReportReading& reading,
                    Take take) {
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(name, OpenMode::kRead, &file).ok()) return false;
  std::unique_ptr<TextReader> text = TextReaderOf(std::move(file), name);
  TextReportSource source(*text);
  ReportReader reader(source, reading);
  ReportLine line;
  while (reader.Next(&line)) take(line);
  text->Close();
  return true;
}

// What the help file tells the reading of its report (the Break count,
// the line patterns and the keys), for `listings` numbered line files.
ReportReading ReadingOf(const HelpSettings& settings, int listings);

}  // namespace ferrule

#endif  // FERRULE_CORE_REPORT_READER_H_
