#include "driver/authoring/record_preview.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "core/log_sink.h"
#include "core/text_ops.h"
#include "driver/help_steps.h"
#include "driver/input_steps.h"
#include "driver/output_steps.h"
#include "driver/record_batches.h"
#include "driver/record_steps.h"
#include "driver/run_console.h"
#include "driver/run_cycle.h"
#include "driver/run_state.h"
#include "fields/dates.h"
#include "input/report_shape.h"
#include "output/cell_values.h"
#include "output/charset.h"
#include "output/output_format.h"
#include "output/record_writer.h"
#include "platform/memory_writes.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

constexpr size_t kNameWidth = 18;
constexpr size_t kShownCut = 32;  // the longest cut shown whole
constexpr size_t kContext = 3;    // report characters shown on each side

// Keeps what the run writes in memory and answers every question yes: the
// split may replace numbered line files (in memory), a report already
// split is read from them.
class PreviewHost : public MemoryWritesHost {
 public:
  using MemoryWritesHost::MemoryWritesHost;
  int WaitKey(std::string_view) override { return 'Y'; }
  bool KeyWaiting() override { return false; }
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Padded(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  text.append(width - text.size(), ' ');
  return text;
}

// The cut with the report's characters on each side: "1 [ROBICHAUX  ] 4".
std::string CutInContext(const std::string& line, int column, int length) {
  const size_t start = static_cast<size_t>(std::max(column, 1) - 1);
  const size_t end = start + static_cast<size_t>(length);
  auto part = [&](size_t from, size_t to) {
    from = std::min(from, line.size());
    to = std::min(to, line.size());
    return line.substr(from, to - from);
  };
  // Padded to the field's width, so that "]" stands after its last column.
  std::string cut = part(start, end);
  cut.append(static_cast<size_t>(length) - cut.size(), ' ');
  if (start >= line.size()) cut = "beyond the line's end";
  if (cut.size() > kShownCut) cut = cut.substr(0, kShownCut - 3) + "...";
  std::string before = part(start >= kContext ? start - kContext : 0, start);
  std::string after = part(end, end + kContext);
  return before + "[" + cut + "]" + after;
}

// What is wrong at the edges of a cut: the report's text goes on past the
// field's end, or began before its start.
std::vector<std::string> EdgeMarks(const std::string& line, int column, int length) {
  std::vector<std::string> marks;
  const size_t start = static_cast<size_t>(std::max(column, 1) - 1);
  const size_t end = start + static_cast<size_t>(length);
  auto filled = [&](size_t i) { return i < line.size() && line[i] != ' '; };
  if (length > 0 && filled(end) && filled(end - 1))
    marks.push_back("text runs on past column " + std::to_string(end) +
                    " (too short, or starts too late)");
  if (length > 0 && start > 0 && filled(start - 1) && filled(start))
    marks.push_back("text begins before column " + std::to_string(start + 1) +
                    " (starts too late)");
  return marks;
}

// Whether NormaliseDate replaces `text`: the run's own conversion, its log
// line gathered in a list, so nothing is written.
bool DateReplaced(std::string_view text) {
  LogLines log;
  std::string out;
  NormaliseDate(text, false, 0, log, out);
  return !log.lines.empty();
}

// The input files a run reads, by number.
std::string InputFileName(const RunState& run, int k) {
  return InputFileCount(run.settings) == 1 ? run.base_name + run.settings.opts.input_ext
                                           : run.base_name + "." + std::to_string(k);
}

struct Preview {
  Preview(Platform& real, const std::string& help_file, const std::string& input_base,
          const OutputChoices& choices)
      : host(real), run(host) {
    run.args = {input_base, help_file};
    run.choices = choices;
  }
  PreviewHost host;
  RunState run;
  std::ostringstream out;  // code page 437, the stand-ins of `letters` in a record's text
  std::string shown;       // what is shown: in the terminal's set (--charset)
  int marks = 0;
  std::array<int, 4> line_of{};  // lines read so far from each input file
  std::set<std::string> heading_keys;
  std::array<bool, kMaxFields + 1> filled{};
  HelpFileNotes notes;  // a draft's notes on the fields: the unsure ones are marked

  // One mark, its words wrapped to fit 80 columns.
  void Mark(const std::string& text, int indent = 8) {
    std::string line = std::string(static_cast<size_t>(indent), ' ') + "! ";
    const size_t lead = line.size();
    std::istringstream words(text);
    std::string word;
    bool first = true;
    while (words >> word) {
      if (!first && line.size() + 1 + word.size() > 79) {
        out << line << "\n";
        line = std::string(lead, ' ');
        first = true;
      }
      line += (first ? "" : " ") + word;
      first = false;
    }
    out << line << "\n";
    ++marks;
  }

  // Moves what `out` holds to `text`, in the terminal's set: letters code
  // page 437 lacks as the report has them in UTF-8.
  void Show(const ExtraLetters& letters = {}) {
    shown += ToOutputCharset(out.str(), run.choices.charset, letters);
    out.str("");
  }
};

// The headings the split drops before each listing: what a heading inside
// a listing, not dropped, looks like.
void LearnHeadings(Preview& p) {
  std::vector<std::string> lines;
  const std::string report = p.run.base_name + p.run.settings.opts.input_ext;
  if (!p.run.settings.opts.brk || !ReadTextLines(p.host, report, &lines)) return;
  p.heading_keys = OpeningHeadingKeys(
      ReadReportShape(lines, ReadingOf(p.run.settings, InputFileCount(p.run.settings))));
}

void ShowRecordLines(Preview& p, const CurrentRecord& record, const SkippedLines& skipped) {
  const int files = InputFileCount(p.run.settings);
  std::string from;
  for (int k = 1; k <= files; ++k) {
    const size_t kk = static_cast<size_t>(k);
    if (skipped[kk].skipped) {
      ++p.line_of[kk];
      p.Mark("keys differ: line " + std::to_string(p.line_of[kk]) + " of " +
                 InputFileName(p.run, k) + " skipped, its key " +
                 Quoted(Cut(
                     SubTextView(skipped[kk].line, std::max<int>(p.run.settings.keys[kk].column, 1),
                                 p.run.settings.keys[kk].length),
                     kMaxValue)),
             2);
    }
    ++p.line_of[kk];
    from +=
        (k > 1 ? ", " : "") + InputFileName(p.run, k) + " line " + std::to_string(p.line_of[kk]);
  }
  p.out << "  from " << from << "\n";
  if (files > 1) {
    std::string keys;
    for (int k = 1; k <= files; ++k)
      keys += " " + std::to_string(k) + " " + Quoted(record.key_values[static_cast<size_t>(k)]);
    p.out << "  keys:" << keys << "\n";
  }
  for (int k = 1; k <= files; ++k) {
    // A file no field is cut from (a summary after a lone listing) holds
    // nothing a record shows.
    bool used = false;
    for (int i = 1; i <= p.run.settings.opts.field_count; ++i)
      used = used || p.run.settings.fields[static_cast<size_t>(i)].line == k;
    if (!used) continue;
    const std::string& line = record.lines[static_cast<size_t>(k)];
    const std::string where = "line " + std::to_string(p.line_of[static_cast<size_t>(k)]) + " of " +
                              InputFileName(p.run, k);
    if (LooksLikePageHeading(line, p.heading_keys))
      p.Mark(where + " looks like a page heading, not a record", 2);
    else if (ShapeOfLine(line).kind == LineForm::kBlank)
      p.Mark(where + " is blank: a page break or a heading's empty line?", 2);
  }
}

// The value as the output format holds it.
std::string HeldValue(const RunState& run, const CurrentRecord& record, int i, bool* not_number) {
  const std::string& value = record.values[static_cast<size_t>(i)];
  const char type = run.settings.fields[static_cast<size_t>(i)].type;
  *not_number = false;
  if (IsTextField(type)) return Quoted(value);
  NumericCell cell = ShapeNumericValue(value);
  *not_number = cell.as_text && !value.empty();
  return cell.as_text ? Quoted(cell.text) : cell.text;
}

void ShowFields(Preview& p, const CurrentRecord& record,
                const std::array<std::string, 4>& group_lines) {
  const RunState& run = p.run;
  const std::array<std::string, 4>& lines = record.lines;
  for (int i = 1; i <= run.settings.opts.field_count; ++i) {
    const FieldLayout& f = run.settings.fields[static_cast<size_t>(i)];
    // A field the draft was unsure of: "?" before its name.
    const bool unsure =
        p.notes.field_separators[static_cast<size_t>(i)].find("; unsure:") != std::string::npos;
    std::string head = RightAligned(i, 4) + (unsure ? "?" : " ") +
                       Padded(run.settings.names[static_cast<size_t>(i)], kNameWidth) + " ";
    const bool cut = f.line >= 1 && f.line <= InputFileCount(run.settings);
    std::vector<std::string> marks;
    if (cut) {
      // A group field is cut from its listing's last group header line, as
      // extraction cuts it: "G" before its place says so.
      const bool group = run.settings.line_patterns.group_field[static_cast<size_t>(i)];
      const std::string& line = group ? group_lines[f.line] : lines[f.line];
      p.out << head
            << Padded(std::string(group ? "G" : "") + std::to_string(f.line) + ":" +
                          std::to_string(f.column) + "+" + std::to_string(f.length),
                      10)
            << " " << CutInContext(line, f.column, f.length) << "\n";
      marks = EdgeMarks(line, f.column, f.length);
      const std::string_view text =
          TrimView(SubTextView(line, std::max<int>(f.column, 1), f.length)).substr(0, kMaxValue);
      if (f.type == 'D' && DateReplaced(text))
        marks.insert(marks.begin(), "date " + Quoted(text) + " is replaced by " +
                                        std::string(kReplacementDate) + " (and logged)");
    } else {
      p.out << head
            << (f.line == 0 ? "not cut: filled by the rules or empty"
                            : "line " + std::to_string(f.line) + " is not read: empty")
            << "\n";
    }
    bool not_number = false;
    const std::string held = HeldValue(run, record, i, &not_number);
    if (!record.values[static_cast<size_t>(i)].empty()) p.filled[static_cast<size_t>(i)] = true;
    p.out << "         = " << held << "\n";
    if (not_number)
      marks.push_back("numeric field (type " + std::string(1, f.type) +
                      ") is not a number: written as text");
    for (const std::string& m : marks) p.Mark(m);
  }
}

// Each record as the run's record path reads and writes it.
class RecordShow final : public RecordWatcher {
 public:
  RecordShow(Preview& p, RecordPreview& result) : p_(p), result_(result) {}
  void Read(const CurrentRecord& record, const SkippedLines& skipped) override {
    ++result_.shown;
    p_.Show();
    p_.out << "\nRecord " << result_.shown << "\n";
    ShowRecordLines(p_, record, skipped);
  }
  void Written(const CurrentRecord& record,
               const std::array<std::string, 4>& group_lines) override {
    ShowFields(p_, record, group_lines);
    p_.Show(record.letters);
  }

 private:
  Preview& p_;
  RecordPreview& result_;
};

void ShowRecords(Preview& p, int records, RecordPreview* result) {
  RunState& run = p.run;
  SetMainWindow(p.host.screen());
  ReadHelpSettings(run, &p.notes);
  DetermineBaseName(run);
  LearnHeadings(p);
  run.counters.dups_count = run.settings.opts.dups ? 0 : -1;
  if (run.settings.opts.brk) SplitReport(run);
  OpenInput(run);
  run.counters.records_out = 0;
  run.counters.records_in = 0;
  if (OutputSelected(run)) OpenOutputFiles(run);
  WriteDifHeader(run);
  ResetRecord(run);
  RecordShow show(p, *result);
  RecordPath path;
  path.watcher = &show;
  path.most = records;
  RunRecordBatches(run, path);
}

}  // namespace

RecordPreview PreviewRecords(Platform& host, const std::string& help_file,
                             const std::string& input_base, int records,
                             const OutputChoices& choices) {
  RecordPreview result;
  if (records <= 0) return result;
  Preview p(host, help_file, input_base, choices);
  p.out << "\nThe first records a run would make (nothing is written):\n";
  if (input_base.find('*') != std::string::npos) {
    p.out << "none shown: the InputBase holds *, which a run asks to choose from\n";
    result.text = p.out.str();
    return result;
  }
  try {
    ShowRecords(p, records, &result);
  } catch (const ProgramEnd& end) {
    p.Show(p.run.record.letters);
    result.ended = true;
    p.Mark("a run would end " +
               (result.shown == 0 ? std::string("before the first record")
                                  : "at record " + std::to_string(result.shown)) +
               ": " + EndLine(end),
           0);
  }
  const RunState& run = p.run;
  if (result.shown > 0) {
    p.out << "\n";
    for (int i = 1; i <= run.settings.opts.field_count; ++i)
      if (!p.filled[static_cast<size_t>(i)])
        p.Mark("field " + std::to_string(i) + " " +
                   Quoted(run.settings.names[static_cast<size_t>(i)]) +
                   " is empty in every record shown",
               0);
  }
  p.out << result.shown << " record(s) shown, " << p.marks << " mark(s).\n";
  result.marks = p.marks;
  p.Show();
  result.text = std::move(p.shown);
  return result;
}

}  // namespace ferrule
