#include "core/report_reader.h"

#include <algorithm>

#include "core/text_ops.h"

namespace ferrule {

namespace {

constexpr char kFormFeed = '\f';

bool Blank(std::string_view text) { return TrimView(text).empty(); }

// A key cut as the record reading cuts it: from its column (0 counts as
// 1) for its length, fewer where the line ends first.
std::string_view KeyCut(std::string_view line, std::pair<int, int> key) {
  const size_t start = key.first <= 0 ? 0 : static_cast<size_t>(key.first) - 1;
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<size_t>(key.second));
}

}  // namespace

bool StripFormFeed(std::string& line) {
  size_t at = line.find(kFormFeed);
  if (at == std::string::npos) return false;
  if (at == 0 || at + 1 == line.size()) {
    line.erase(at, 1);
    return false;
  }
  line[at] = ' ';
  line.insert(at, "\r\n");
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}

ReportReader::ReportReader(ReportSource& source, const ReportReading& reading)
    : source_(source), reading_(reading), heading_(reading.heading_lines) {}

int ReportReader::ReadHandedBack(std::string* line) {
  *line = std::move(pending_.front().first);
  const int number = pending_.front().second;
  pending_.pop_front();
  return number;
}

void ReportReader::Push(ReportItem item, std::string text, int number) {
  ReportLine& line = queue_.emplace_back();
  line.item = item;
  line.listing = in_listing_ ? k_ : 0;
  line.number = number;
  line.text = std::move(text);
  if (item == ReportItem::kHeading) {
    line.heading_count = heading_.lines();
    line.count_taken = !heading_.said();
  }
}

void ReportReader::PushNotice(HeadingNotice notice, int page_line) {
  Push(ReportItem::kNotice, {}, page_line);
  queue_.back().notice = notice;
  queue_.back().page_line = page_line;
  queue_.back().heading_count = heading_.lines();
}

void ReportReader::PushEnd(ReportEnd end, int number) {
  Push(ReportItem::kEnd, {}, number > 0 ? number : number_);
  queue_.back().end = end;
  queue_.back().found = found_;
  done_ = true;
}

// Up to and including the first page break, which must come within
// kFirstPageBreakWithin lines; reading past the end gives empty lines, so
// a report without a page break is refused here too.
void ReportReader::ReadOpening() {
  std::string line;
  int lines = 0;
  int number = 0;
  while (!IsPageBreak(line)) {
    if (++lines > kFirstPageBreakWithin) {
      PushEnd(ReportEnd::kNoFirstBreak);
      return;
    }
    if (lines > 1) {
      heading_.NoteOpeningLine(line);
      Push(ReportItem::kSection, line, number);
    }
    number = ReadLine(&line);
  }
  heading_.CloseOpening();
  in_listing_ = true;
  found_ = 1;
  Push(ReportItem::kPageBreak, std::move(line), number);
  queue_.back().opens_listing = true;
}

// A marker ends listing k; unless it was the last asked for, the rest of
// its page up to and including the page break is dropped, and the line
// after the page break opens the next listing.
void ReportReader::Marker(std::string line, int number) {
  Push(ReportItem::kSection, std::move(line), number);
  if (++k_ > reading_.listings) {
    PushEnd(ReportEnd::kMarker);
    return;
  }
  heading_.StartListing();
  std::string next;
  do {
    if (AtEnd()) {
      PushEnd(ReportEnd::kBetween);
      return;
    }
    number = ReadLine(&next);
    if (!IsPageBreak(next)) {
      heading_.NoteOpeningLine(next);
      Push(ReportItem::kSection, next, number);
    }
  } while (!IsPageBreak(next));
  heading_.CloseOpening();
  Push(ReportItem::kPageBreak, std::move(next), number);
  queue_.back().opens_listing = true;
  if (AtEnd()) {
    PushEnd(ReportEnd::kBetween);
    return;
  }
  found_ = k_;
  opening_line_ = true;
}

// Drops the heading of a page that starts with the page break `line`. The
// form feed may stand alone on its line or begin the first heading line.
// A line that differs from the reference heading ends the heading early
// (said as shorter) and is read again as a record; lines after the full
// heading that repeat a heading line are dropped too (said as longer). A
// section marker or the end of the report ends the heading unsaid.
void ReportReader::SkipPageHeading(std::string line, int page_line) {
  int i = 0;
  std::string first = line.substr(1);
  Push(ReportItem::kPageBreak, std::move(line), page_line);
  if (!Blank(first)) {
    if (!heading_.IsLine(0, first)) {
      PushNotice(HeadingNotice::kShorter, page_line);
      HandBack(std::move(first), page_line);
      return;
    }
    i = 1;
  }
  std::string next;
  for (; i < heading_.lines(); ++i) {
    if (AtEnd()) return;
    const int number = ReadLine(&next);
    if (IsSectionMarker(next) || !heading_.IsLine(i, next)) {
      if (!IsSectionMarker(next)) PushNotice(HeadingNotice::kShorter, page_line);
      HandBack(std::move(next), number);
      return;
    }
    Push(ReportItem::kHeading, next, number);
  }
  bool longer = false;
  while (!AtEnd()) {
    const int number = ReadLine(&next);
    if (!heading_.IsAnyLine(next)) {
      HandBack(std::move(next), number);
      break;
    }
    Push(ReportItem::kHeading, next, number);
    longer = true;
  }
  if (longer) PushNotice(HeadingNotice::kLonger, page_line);
}

// Whether `line`, after a page break inside listing k, reads as a record:
// its line patterns say so, or its key is shaped as the last record's.
bool ReportReader::ReadsAsRecord(const std::string& line) const {
  const size_t k = static_cast<size_t>(k_);
  if (reading_.patterns && HasLinePatterns(*reading_.patterns, k_) &&
      ClassifyLine(reading_.patterns->listings[k], line) == LineKind::kRecord)
    return true;
  if (reading_.keys[k].second <= 0 || last_key_[k].size == 0) return false;
  const std::string_view key = KeyCut(line, reading_.keys[k]);
  return !Blank(key) && HeadingKey(key) == HeadingKey(last_key_[k].view());
}

// A page break inside a listing, with no heading count said: the lines
// after it are held to the lines before the listing's opening page break.
// When they repeat some of them, the count is taken as their number for
// the rest of the reading and the heading dropped (true). The page break
// is copied as a record line (false) when the next line is a marker or a
// page break, the report ends, the listing had no line before its opening
// page break to compare with, data follows the form feed on its line, or
// the next line reads as a record. Any other page ends the reading there,
// naming its first line (true).
bool ReportReader::TakeCountFromPage(const std::string& line, int page_line) {
  std::vector<std::string> page;
  std::vector<int> numbers;  // each page line's number in the report
  std::string first = line.substr(1);
  if (!Blank(first)) {
    page.push_back(std::move(first));
    numbers.push_back(page_line);
  }
  std::string next;
  while (static_cast<int>(page.size()) < PageHeading::kMaxOpeningLines && !AtEnd()) {
    const int number = ReadLine(&next);
    if (IsSectionMarker(next) || IsPageBreak(next)) {
      HandBack(std::move(next), number);
      break;
    }
    page.push_back(next);
    numbers.push_back(number);
  }
  const int n = heading_.RepeatedOpeningLines(page);
  const bool data_on_line = !numbers.empty() && numbers[0] == page_line;
  // Lines read past the heading are read again; the rest of the page
  // break's own line is copied with it when no heading is taken.
  const size_t keep = n > 0 ? static_cast<size_t>(n) : data_on_line ? 1 : 0;
  for (size_t i = page.size(); i > keep; --i) HandBack(page[i - 1], numbers[i - 1]);
  if (n > 0) {
    heading_.TakeCount(n);
    Push(ReportItem::kPageBreak, line, page_line);
    PushNotice(HeadingNotice::kCountTaken, page_line);
    for (size_t i = data_on_line ? 1 : 0; i < static_cast<size_t>(n); ++i)
      Push(ReportItem::kHeading, std::move(page[i]), numbers[i]);
    return true;
  }
  if (page.empty() || !heading_.HasOpeningLines() || data_on_line || ReadsAsRecord(page[0]))
    return false;
  Push(ReportItem::kPageBreak, line, page_line);
  PushEnd(ReportEnd::kUnknownHeading, numbers.front());
  queue_.back().page_line = page_line;
  return true;
}

void ReportReader::Record(ReportLine* out, int number) {
  out->listing = k_;
  out->number = number;
  out->began_page = !out->text.empty() && out->text[0] == kFormFeed;
  out->split_in_two = StripFormFeed(out->text);
  out->heading_count = 0;
  out->count_taken = false;
  out->page_line = 0;
  out->item = reading_.patterns && !IsRecordLine(*reading_.patterns, k_, out->text)
                  ? ReportItem::kNotRecord
                  : ReportItem::kRecord;
  const size_t k = static_cast<size_t>(k_);
  ++copied_[k];
  if (reading_.keys[k].second > 0 && heading_.lines() <= 0 && out->item == ReportItem::kRecord) {
    const std::string_view key = KeyCut(out->text, reading_.keys[k]);
    LastKey& last = last_key_[k];
    last.size = static_cast<uint8_t>(std::min(key.size(), last.text.size()));
    std::copy_n(key.data(), last.size, last.text.data());
  }
}

bool ReportReader::Next(ReportLine* out) {
  for (;;) {
    if (!queue_.empty()) {
      *out = std::move(queue_.front());
      queue_.pop_front();
      return true;
    }
    if (done_) return false;
    if (!started_) {
      started_ = true;
      ReadOpening();
      continue;
    }
    if (AtEnd()) {
      PushEnd(ReportEnd::kReport);
      continue;
    }
    std::string& line = out->text;
    const int number = ReadLine(&line);
    if (opening_line_) {
      // The first line of a later listing is copied untested.
      opening_line_ = false;
    } else if (IsSectionMarker(line)) {
      Marker(std::move(line), number);
      continue;
    } else if (!line.empty() && line[0] == kFormFeed) {
      if (heading_.lines() > 0) {
        SkipPageHeading(std::move(line), number);
        continue;
      }
      // A form feed at the top of a listing's first page opens no page
      // inside it.
      if (copied_[static_cast<size_t>(k_)] > 0 && TakeCountFromPage(line, number)) continue;
    }
    Record(out, number);
    return true;
  }
}

ReportReading ReadingOf(const HelpSettings& settings, int listings) {
  ReportReading reading;
  reading.listings = listings;
  reading.heading_lines = settings.page_heading_lines;
  reading.patterns = &settings.line_patterns;
  for (int k = 1; k <= listings && k <= 3; ++k) {
    const FieldLayout& key = settings.keys[static_cast<size_t>(k)];
    reading.keys[static_cast<size_t>(k)] = {key.column, key.length};
  }
  return reading;
}

}  // namespace ferrule
