#include "output/workbook.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/output_kinds.h"
#include "core/text_ops.h"
#include "output/cell_values.h"
#include "output/deflate_chunks.h"
#include "output/output_files.h"
#include "output/record_writer.h"
#include "output/shared_strings.h"
#include "output/sheet_cells.h"
#include "output/sheet_xml.h"
#include "output/zip_writer.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kDocRels =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kDecl =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Room for a worksheet's head (its size, frozen row and 60 column widths):
// written as blanks first and filled in when the sheet ends.
constexpr size_t kHeadRoom = 4096;
// Cell styles (styles.xml): 0 plain, 1 bold (the names), 2 a date.
constexpr std::string_view kBoldStyle = " s=\"1\"";
constexpr std::string_view kDateStyle = " s=\"2\"";
constexpr size_t kDateChars = 10;  // mm/dd/yyyy
// What the date conversion writes for a date it could not read.
constexpr std::string_view kUnreadDate = "01/01/80";
constexpr std::string_view kUnreadDateFourDigits = "01/01/1980";
// The workbook's deflate threads at most: more make no row sooner.
constexpr int kMostDeflateThreads = 8;
constexpr size_t kWidthPadding = 2;  // characters beside the widest value
constexpr size_t kMaxColumnWidth = 255;

struct SheetMade {
  std::string title;
  std::string part;  // xl/worksheets/...
};

// The worksheets of one kind, one after another in one zip.
struct SheetSeries {
  std::string title;  // "Records", "Duplicates"
  // Not owned. For the duplicates it stays null until the first one comes, and it must be set
  // before BeginSheet runs.
  ZipWriter* zip = nullptr;
  uint32_t rows = 0;           // rows of the open worksheet; 0: none open
  std::vector<size_t> widths;  // characters, by column from 0
  std::vector<SheetMade> made;
};

// Whether a column's texts are looked for in the table's cache: a column
// of texts that repeat (cities, flags, models) saves room; one whose texts
// hardly ever do (names, VINs) only pays for the looking. Decided anew from
// every kLooks texts looked for; a column not looked in is still looked in
// at every kProbe-th text, so that it is looked in again when its texts
// begin to repeat. The numbers depend on the texts alone.
struct ColumnLooks {
  static constexpr uint32_t kLooks = 256, kProbe = 64;
  uint32_t seen = 0, looked = 0, found = 0;
  bool on = true;

  uint32_t IndexOf(SharedStrings& strings, std::string_view item, uint64_t hash) {
    if (!on && ++seen % kProbe != 0) return strings.Add(item);
    bool hit = false;
    const uint32_t index = strings.Index(item, hash, &hit);
    found += hit ? 1 : 0;
    if (++looked == kLooks) {
      on = found * 8 >= looked;
      looked = found = 0;
    }
    return index;
  }
};

class Workbook final : public RecordOutput {
 public:
  explicit Workbook(Platform& h) : host(h) {}
  void WriteRecord(CurrentRecord& record, Counters& counters) override;
  void MakeRecordText(CurrentRecord& record, std::string& text) const override;
  void PutRecordText(std::string_view text, const CurrentRecord& record,
                     Counters& counters) override;
  // A row is made ahead only with no decision after it.
  bool CanRemakeText() const override { return false; }
  void Finish(const Counters& counters) override;

  // A workbook dropped unfinished (its finish failed, or never ran) takes
  // its scratch files with it: nothing of them is any use without it.
  ~Workbook() override {
    strings.reset();
    for (auto* f : {&scratch_file, &strings_file}) {
      if (!*f) continue;
      (void)(*f)->Close();
      f->reset();
    }
    scratch_zip.reset();
    strings_zip.reset();
    zip.reset();
    if (scratch_made) (void)host.DeleteFile(scratch_name);
    if (strings_made) (void)host.DeleteFile(strings_name);
  }
  Platform& host;
  // First, so that it goes last: the zips wait for their chunks.
  std::unique_ptr<DeflatePool> pool;
  std::string name, scratch_name, strings_name;
  std::unique_ptr<HostFile> file, scratch_file, strings_file;
  bool scratch_made = false, strings_made = false;  // on disk, to erase
  std::unique_ptr<ZipWriter> zip, scratch_zip, strings_zip;
  std::unique_ptr<SharedStrings> strings;
  int parts = 0;  // worksheet parts begun: sheet1.xml, sheet2.xml, ...
  SheetSeries records, dups;
  uint32_t sheet_rows = kSheetRows;
  uint64_t sheet_xml_limit = kSheetXmlLimit;
  int field_count = 0;
  std::vector<char> types;
  std::vector<ColumnLooks> looks;    // by column
  std::vector<std::string> columns;  // A, B, ...
  std::string heading_row;           // the cells of row 1
  std::vector<size_t> heading_widths;
  std::vector<std::string> cell_heads;  // <c r="A, <c r="B, ...
  std::string prepared;                 // the row being written, kept for its room
};

void AppendNumber(std::string& out, uint64_t n) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// A cell's start. Every cell names its place: a cell without one would be
// the next column's, but not every importer reads it so.
void AppendCellStart(std::string& out, std::string_view column, std::string_view row_number,
                     std::string_view style) {
  // The tag stays open here: the caller adds the cell type or the closing bracket. `style` brings
  // its own leading blank.
  out += "<c r=\"";
  out += column;
  out += row_number;
  out += '"';
  out += style;
}

// A text cell of text number `index`; returns the characters shown.
size_t AppendTextCell(std::string& out, uint32_t index, std::string_view column,
                      std::string_view row_number, std::string_view style, std::string_view text) {
  AppendCellStart(out, column, row_number, style);
  out += " t=\"s\"><v>";
  AppendNumber(out, uint64_t{index});
  out += "</v></c>";
  return text.size();
}

// Must run while `rows` still holds the final count. Four fields and four rows give the range
// A1:D4; without fields it stays A1. The text stops where the row data begins, so the blanks left
// over in the reserved room fall between two elements.
std::string SheetHead(const Workbook& book, const SheetSeries& s) {
  std::string h(kDecl);
  h += "<worksheet xmlns=\"";
  h += kMain;
  h += "\"><dimension ref=\"A1";
  if (book.field_count > 0 && s.rows > 0) {
    h += ':';
    h += book.columns.back();
    // The braces choose the overload: a plain uint32_t would match both AppendNumber functions
    // equally well.
    AppendNumber(h, uint64_t{s.rows});
  }
  h += "\"/><sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
       "activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/>"
       "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
  if (book.field_count > 0) {
    h += "<cols>";
    for (int i = 0; i < book.field_count; ++i) {
      size_t width = std::min(s.widths[static_cast<size_t>(i)] + kWidthPadding, kMaxColumnWidth);
      h += "<col min=\"";
      AppendNumber(h, uint64_t(i + 1));
      h += "\" max=\"";
      AppendNumber(h, uint64_t(i + 1));
      h += "\" width=\"";
      AppendNumber(h, uint64_t{width});
      h += "\" customWidth=\"1\"/>";
    }
    h += "</cols>";
  }
  return h;
}

void BeginSheet(Workbook& book, SheetSeries& s) {
  SheetMade made;
  made.title = s.title;
  if (!s.made.empty()) {
    made.title += ' ';
    made.title += std::to_string(s.made.size() + 1);
  }
  made.part = "xl/worksheets/sheet" + std::to_string(++book.parts) + ".xml";
  s.zip->Begin(made.part);
  s.zip->Reserve(kHeadRoom);
  s.made.push_back(std::move(made));
  std::string first = "<sheetData><row r=\"1\">";
  first += book.heading_row;
  first += "</row>";
  s.zip->Write(first);
  s.widths = book.heading_widths;
  s.rows = 1;
}

// Fill comes before End, which takes the checksum over the filled-in head, and before `rows` is
// cleared, which SheetHead reads. With no worksheet open nothing happens.
void EndSheet(Workbook& book, SheetSeries& s) {
  if (s.rows == 0) return;
  s.zip->Write("</sheetData></worksheet>");
  s.zip->Fill(SheetHead(book, s));
  s.zip->End();
  s.rows = 0;
}

// A row prepared on any thread (Workbook::MakeRecordText): each cell that is not
// empty as its column (one byte), its kind (one byte), the characters it
// shows (two bytes), then by kind: a number's text or a date's serial (its
// length in two bytes, then it), or a text's entry in the table of texts
// with its hash (eight bytes, the entry's length in two, the entry). What
// is left for the one thread that writes the rows is the table's lookup and
// putting the pieces together.
enum PreparedKind : uint8_t { kPreparedText, kPreparedNumber, kPreparedDate };

void PutBytes(std::string& out, uint64_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

uint64_t TakeBytes(std::string_view& in, int bytes) {
  uint64_t v = 0;
  for (int k = 0; k < bytes; ++k)
    v |= uint64_t{static_cast<uint8_t>(in[static_cast<size_t>(k)])} << (8 * k);
  in.remove_prefix(static_cast<size_t>(bytes));
  return v;
}

void PrepareRow(int field_count, const std::vector<char>& types, const CurrentRecord& record,
                std::string& out) {
  out.clear();
  for (int i = 1; i <= field_count; ++i) {
    const auto col = static_cast<size_t>(i - 1);
    std::string_view value = record.values[static_cast<size_t>(i)];
    const char type = types[col];
    const int noted = type == 'D' ? record.date_years[static_cast<size_t>(i)] : kNoDateYear;
    SheetCell cell = CellOf(type, value, noted);
    // A date nothing could read is written as the report had it: the
    // replacement date the other formats keep would pass for a real day.
    if (noted == kUnreadDateYear && (value == kUnreadDate || value == kUnreadDateFourDigits)) {
      value = UnreadDateText(record, i);
      cell = SheetCell{};
      cell.kind = value.empty() ? CellKind::kEmpty : CellKind::kText;
    }
    switch (cell.kind) {
      case CellKind::kEmpty: break;
      case CellKind::kText: {
        out.push_back(static_cast<char>(col));
        out.push_back(static_cast<char>(kPreparedText));
        PutBytes(out, value.size(), 2);
        const size_t hash_at = out.size();
        PutBytes(out, 0, 8);
        PutBytes(out, 0, 2);
        const size_t item_at = out.size();
        AppendStringItem(out, value, record.letters);
        const std::string_view item(out.data() + item_at, out.size() - item_at);
        const uint64_t hash = HashItem(item);
        const size_t length = item.size();
        for (int k = 0; k < 8; ++k)
          out[hash_at + static_cast<size_t>(k)] = static_cast<char>((hash >> (8 * k)) & 0xFF);
        out[hash_at + 8] = static_cast<char>(length & 0xFF);
        out[hash_at + 9] = static_cast<char>((length >> 8) & 0xFF);
        break;
      }
      case CellKind::kNumber:
        out.push_back(static_cast<char>(col));
        out.push_back(static_cast<char>(kPreparedNumber));
        PutBytes(out, cell.number.size(), 2);
        PutBytes(out, cell.number.size(), 2);
        out += cell.number;
        break;
      case CellKind::kDate: {
        char digits[24];
        const auto n = static_cast<size_t>(
            std::to_chars(digits, digits + sizeof digits, cell.serial).ptr - digits);
        out.push_back(static_cast<char>(col));
        out.push_back(static_cast<char>(kPreparedDate));
        PutBytes(out, kDateChars, 2);
        PutBytes(out, n, 2);
        out.append(digits, n);
        break;
      }
    }
  }
}

// Writes a row's XML in place, into the zip's room sized for it
// beforehand: a row is some thirty cells of a few short pieces each, which
// appending to a string one by one made the row's largest cost.
class RowText {
 public:
  explicit RowText(char* at) : start_(at), at_(at) {}
  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  template <typename N>
  void PutNumber(N n) {
    at_ = std::to_chars(at_, at_ + 24, n).ptr;
  }
  size_t size() const { return static_cast<size_t>(at_ - start_); }

 private:
  char* start_;
  char* at_;
};

// The most a cell's markup adds to its value's characters. A row's room is
// at most 60 cells of 255 characters, each escaped to at most five bytes
// (&amp;): some 82 KB, within the zip's room of a chunk (kDeflateChunk).
constexpr size_t kCellMarkup = 64;

void AddRow(Workbook& book, SheetSeries& s, std::string_view prepared) {
  if (s.rows >= book.sheet_rows || (s.rows > 0 && s.zip->member_size() > book.sheet_xml_limit))
    EndSheet(book, s);
  if (s.rows == 0) BeginSheet(book, s);
  ++s.rows;
  // The prepared row is longer than the XML of its values, not counting
  // the markup of each of its cells.
  const size_t room = 32 + prepared.size() + kCellMarkup * static_cast<size_t>(book.field_count);
  RowText row(s.zip->Room(room));
  char digits[12];
  const std::string_view number(
      digits,
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, s.rows).ptr - digits));
  row.Put("<row r=\"");
  row.Put(number);
  row.Put("\">");
  while (!prepared.empty()) {
    const auto col = static_cast<size_t>(TakeBytes(prepared, 1));
    const auto kind = static_cast<PreparedKind>(TakeBytes(prepared, 1));
    const auto shown = static_cast<size_t>(TakeBytes(prepared, 2));
    row.Put(book.cell_heads[col]);  // <c r="AB
    row.Put(number);
    if (kind == kPreparedText) {
      const uint64_t hash = TakeBytes(prepared, 8);
      const auto length = static_cast<size_t>(TakeBytes(prepared, 2));
      row.Put("\" t=\"s\"><v>");
      row.PutNumber(book.looks[col].IndexOf(*book.strings, prepared.substr(0, length), hash));
      prepared.remove_prefix(length);
    } else {
      const auto length = static_cast<size_t>(TakeBytes(prepared, 2));
      if (kind == kPreparedDate) {
        row.Put("\"");
        row.Put(kDateStyle);
        row.Put("><v>");
      } else {
        row.Put("\"><v>");
      }
      row.Put(prepared.substr(0, length));
      prepared.remove_prefix(length);
    }
    row.Put("</v></c>");
    s.widths[col] = std::max(s.widths[col], shown);
  }
  row.Put("</row>");
  s.zip->Commit(row.size());
}

// The parts around the worksheets.
std::string ContentTypes(const std::vector<SheetMade>& sheets) {
  std::string t(kDecl);
  t += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
       "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  for (const SheetMade& s : sheets)
    t += "<Override PartName=\"/" + s.part +
         "\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  t += "</Types>";
  return t;
}

std::string RootRels() {
  return std::string(kDecl) + "<Relationships xmlns=\"" + std::string(kRels) +
         "\"><Relationship Id=\"rId1\" Type=\"" + std::string(kDocRels) +
         "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string WorkbookPart(const std::vector<SheetMade>& sheets) {
  std::string w(kDecl);
  w += "<workbook xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" + std::string(kDocRels) +
       "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
  for (size_t i = 0; i < sheets.size(); ++i) {
    std::string n = std::to_string(i + 1);
    // The id must match the one WorkbookRels gives the same index, so both need the same list.
    // Titles go in unescaped, which holds as long as they are the plain words and numbers
    // BeginSheet builds.
    w += "<sheet name=\"" + sheets[i].title + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
  }
  w += "</sheets></workbook>";
  return w;
}

std::string WorkbookRels(const std::vector<SheetMade>& sheets) {
  std::string r(kDecl);
  r += "<Relationships xmlns=\"" + std::string(kRels) + "\">";
  for (size_t i = 0; i < sheets.size(); ++i)
    r += "<Relationship Id=\"rId" + std::to_string(i + 1) + "\" Type=\"" + std::string(kDocRels) +
         "/worksheet\" Target=\"" + sheets[i].part.substr(3) + "\"/>";
  r += "<Relationship Id=\"rId" + std::to_string(sheets.size() + 1) + "\" Type=\"" +
       std::string(kDocRels) + "/styles\" Target=\"styles.xml\"/>";
  r += "<Relationship Id=\"rId" + std::to_string(sheets.size() + 2) + "\" Type=\"" +
       std::string(kDocRels) + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  return r;
}

// The style numbers in the cells are positions in cellXfs, so a new entry goes at the end. Custom
// number formats start at 164. Spreadsheet programs expect the first two fills to be these, though
// no cell here uses one.
std::string Styles() {
  std::string s(kDecl);
  s += "<styleSheet xmlns=\"" + std::string(kMain) +
       "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"mm/dd/yyyy\"/></numFmts>"
       "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Arial\"/></font>"
       "<font><b/><sz val=\"11\"/><name val=\"Arial\"/></font></fonts>"
       "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
       "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
       "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
       "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
       "</cellStyleXfs><cellXfs count=\"3\">"
       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
       "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
       "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
       "applyNumberFormat=\"1\"/></cellXfs>"
       "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
       "</cellStyles></styleSheet>";
  return s;
}

std::unique_ptr<HostFile> Create(Platform& host, const std::string& name) {
  std::unique_ptr<HostFile> file;
  if (Status err = host.OpenFile(name, OpenMode::kCreate, &file); !err.ok())
    EndWithIoError(err.code(), "creating " + name, OpenFailureReason(host, name, err.code()));
  return file;
}

void PutPrepared(Workbook& book, std::string_view prepared, bool to_dups) {
  if (!to_dups) return AddRow(book, book.records, prepared);
  if (!book.scratch_zip) {
    book.scratch_file = Create(book.host, book.scratch_name);
    book.scratch_made = true;
    book.scratch_zip =
        std::make_unique<ZipWriter>(*book.scratch_file, book.scratch_name, book.pool.get());
    book.dups.zip = book.scratch_zip.get();
  }
  AddRow(book, book.dups, prepared);
}

}  // namespace

void OpenWorkbook(Platform& host, const HelpSettings& settings, std::string_view base_name,
                  std::unique_ptr<RecordOutput>& into, int threads, uint32_t sheet_rows,
                  uint64_t sheet_xml_limit) {
  auto book = std::make_unique<Workbook>(host);
  book->name = OutputFileName(settings, base_name);
  book->scratch_name = book->name + "~";
  book->strings_name = book->name + "~s";
  book->sheet_rows = std::max<uint32_t>(sheet_rows, 2);
  book->sheet_xml_limit = sheet_xml_limit;
  book->field_count = std::clamp(settings.opts.field_count, 0, kMaxFields);
  book->pool =
      std::make_unique<DeflatePool>(std::clamp(threads - 1, 0, kMostDeflateThreads), kZipLevel);
  Workbook& b = *book;
  b.file = Create(host, b.name);
  b.strings_file = Create(host, b.strings_name);
  b.strings_made = true;
  b.zip = std::make_unique<ZipWriter>(*b.file, b.name, b.pool.get());
  b.strings_zip = std::make_unique<ZipWriter>(*b.strings_file, b.strings_name, b.pool.get());
  b.strings = std::make_unique<SharedStrings>(*b.strings_zip);
  b.looks.resize(static_cast<size_t>(b.field_count));
  for (int i = 1; i <= b.field_count; ++i) {
    b.types.push_back(settings.fields[static_cast<size_t>(i)].type);
    b.columns.push_back(ColumnName(i));
    b.cell_heads.push_back("<c r=\"" + b.columns.back());
    const std::string heading = FieldHeading(settings.names[static_cast<size_t>(i)]);
    std::string item;
    AppendStringItem(item, heading);
    size_t shown = AppendTextCell(b.heading_row, b.strings->Add(item), b.columns.back(), "1",
                                  kBoldStyle, heading);
    // Bold letters are a little wider.
    b.heading_widths.push_back(shown + shown / 8);
  }
  b.records.title = "Records";
  b.records.zip = b.zip.get();
  b.dups.title = "Duplicates";
  into = std::move(book);
  BeginSheet(b, b.records);
}

void Workbook::MakeRecordText(CurrentRecord& record, std::string& text) const {
  PrepareRow(field_count, types, record, text);
}

void Workbook::PutRecordText(std::string_view text, const CurrentRecord& record,
                             Counters& counters) {
  if (!record.write_record) return;
  const bool to_dups = ToDuplicates(record, counters);
  PutPrepared(*this, text, to_dups);
  ++(to_dups ? counters.dups_count : counters.records_out);
}

// The one who holds the workbook takes it out first and drops it after:
// whatever fails here, it is not finished twice.
void FinishBook(Workbook& book, const Counters& counters) {
  EndSheet(book, book.records);
  std::vector<SheetMade> sheets = book.records.made;
  if (book.scratch_zip) {
    EndSheet(book, book.dups);
    book.scratch_zip->Flush();
    book.zip->AppendMembers(*book.scratch_file, book.scratch_zip->position(),
                            book.scratch_zip->entries());
    sheets.insert(sheets.end(), book.dups.made.begin(), book.dups.made.end());
    if (Status err = book.scratch_file->Close(); !err.ok())
      EndWithIoError(err.code(), "closing " + book.scratch_name);
    book.scratch_file.reset();
    book.scratch_made = false;
    if (Status err = book.host.DeleteFile(book.scratch_name); !err.ok())
      EndWithIoError(err.code(), "erasing " + book.scratch_name);
  }
  // The table of texts after the worksheets, as the common writers put it.
  book.strings->End();
  book.strings_zip->Flush();
  book.zip->AppendMembers(*book.strings_file, book.strings_zip->position(),
                          book.strings_zip->entries());
  if (Status err = book.strings_file->Close(); !err.ok())
    EndWithIoError(err.code(), "closing " + book.strings_name);
  book.strings_file.reset();
  book.strings_made = false;
  if (Status err = book.host.DeleteFile(book.strings_name); !err.ok())
    EndWithIoError(err.code(), "erasing " + book.strings_name);
  book.zip->Add("[Content_Types].xml", ContentTypes(sheets));
  book.zip->Add("_rels/.rels", RootRels());
  book.zip->Add("xl/workbook.xml", WorkbookPart(sheets));
  book.zip->Add("xl/_rels/workbook.xml.rels", WorkbookRels(sheets));
  book.zip->Add("xl/styles.xml", Styles());
  book.zip->Finish();
  std::unique_ptr<HostFile> file = std::move(book.file);
  if (Status err = file->Close(); !err.ok()) EndWithIoError(err.code(), "closing " + book.name);
  if (counters.records_out == 0 && counters.dups_count <= 0) {
    if (Status err = book.host.DeleteFile(book.name); !err.ok())
      EndWithIoError(err.code(), "erasing " + book.name);
  }
}

void Workbook::Finish(const Counters& counters) { FinishBook(*this, counters); }

void Workbook::WriteRecord(CurrentRecord& record, Counters& counters) {
  if (!record.write_record) return;
  const bool to_dups = ToDuplicates(record, counters);
  PrepareRow(field_count, types, record, prepared);
  PutPrepared(*this, prepared, to_dups);
  ++(to_dups ? counters.dups_count : counters.records_out);
}

}  // namespace ferrule
