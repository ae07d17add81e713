#include "output/workbook.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "core/output_kinds.h"
#include "core/text_ops.h"
#include "output/cell_values.h"
#include "output/output_files.h"
#include "output/record_writer.h"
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
constexpr size_t kDateChars = 10;    // mm/dd/yyyy
constexpr size_t kWidthPadding = 2;  // characters beside the widest value
constexpr size_t kMaxColumnWidth = 255;

struct SheetMade {
  std::string title;
  std::string part;  // xl/worksheets/...
};

// The worksheets of one kind, one after another in one zip.
struct SheetSeries {
  std::string title;      // "Records", "Duplicates"
  std::string part_stem;  // "sheet", "dups"
  ZipWriter* zip = nullptr;
  uint32_t rows = 0;           // rows of the open worksheet; 0: none open
  std::vector<size_t> widths;  // characters, by column from 0
  std::vector<SheetMade> made;
};

class Workbook : public OutputBook {
 public:
  explicit Workbook(Platform& h) : host(h) {}
  Platform& host;
  std::string name, scratch_name;
  std::unique_ptr<HostFile> file, scratch_file;
  std::unique_ptr<ZipWriter> zip, scratch_zip;
  SheetSeries records, dups;
  uint32_t sheet_rows = kSheetRows;
  int field_count = 0;
  std::vector<char> types;
  std::vector<std::string> columns;  // A, B, ...
  std::string heading_row;           // the cells of row 1
  std::vector<size_t> heading_widths;
  std::string row;  // the row being built, kept for its room
};

void AppendNumber(std::string& out, uint64_t n) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

void AppendNumber(std::string& out, int64_t n) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// A cell's start. Every cell names its place: a cell without one would be
// the next column's, but not every importer reads it so.
void AppendCellStart(std::string& out, std::string_view column, std::string_view row_number,
                     std::string_view style) {
  out += "<c r=\"";
  out += column;
  out += row_number;
  out += '"';
  out += style;
}

// A text cell; returns the characters shown.
size_t AppendTextCell(std::string& out, std::string_view column, std::string_view row_number,
                      std::string_view style, std::string_view text,
                      const ExtraLetters& letters = {}) {
  AppendCellStart(out, column, row_number, style);
  out += NeedsPreservedSpace(text) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                   : " t=\"inlineStr\"><is><t>";
  size_t shown =
      letters.empty() ? AppendXmlText(out, text) : AppendLetteredXmlText(out, text, letters);
  out += "</t></is></c>";
  return shown;
}

std::string SheetHead(const Workbook& book, const SheetSeries& s) {
  std::string h(kDecl);
  h += "<worksheet xmlns=\"";
  h += kMain;
  h += "\"><dimension ref=\"A1";
  if (book.field_count > 0 && s.rows > 0) {
    h += ':';
    h += book.columns.back();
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
  made.part = "xl/worksheets/" + s.part_stem + std::to_string(s.made.size() + 1) + ".xml";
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

void EndSheet(Workbook& book, SheetSeries& s) {
  if (s.rows == 0) return;
  s.zip->Write("</sheetData></worksheet>");
  s.zip->Fill(SheetHead(book, s));
  s.zip->End();
  s.rows = 0;
}

void AddRow(Workbook& book, SheetSeries& s, const CurrentRecord& record) {
  if (s.rows >= book.sheet_rows || (s.rows > 0 && s.zip->member_size() > kZipMemberLimit))
    EndSheet(book, s);
  if (s.rows == 0) BeginSheet(book, s);
  ++s.rows;
  std::string& row = book.row;
  row.clear();
  char digits[12];
  const std::string_view number(
      digits,
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, s.rows).ptr - digits));
  row += "<row r=\"";
  row += number;
  row += "\">";
  for (int i = 1; i <= book.field_count; ++i) {
    const auto col = static_cast<size_t>(i - 1);
    const std::string_view value = record.values[static_cast<size_t>(i)];
    SheetCell cell = CellOf(book.types[col], value);
    size_t shown = 0;
    switch (cell.kind) {
      case CellKind::kEmpty: continue;
      case CellKind::kText:
        shown = AppendTextCell(row, book.columns[col], number, {}, value, record.letters);
        break;
      case CellKind::kNumber:
        AppendCellStart(row, book.columns[col], number, {});
        row += "><v>";
        row += cell.number;
        row += "</v></c>";
        shown = cell.number.size();
        break;
      case CellKind::kDate:
        AppendCellStart(row, book.columns[col], number, kDateStyle);
        row += "><v>";
        AppendNumber(row, cell.serial);
        row += "</v></c>";
        shown = kDateChars;
        break;
    }
    s.widths[col] = std::max(s.widths[col], shown);
  }
  row += "</row>";
  s.zip->Write(row);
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
       "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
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
       std::string(kDocRels) + "/styles\" Target=\"styles.xml\"/></Relationships>";
  return r;
}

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
  if (int err = host.OpenFile(name, OpenMode::kCreate, &file))
    EndWithIoError(err, "creating " + name, OpenFailureReason(host, name, err));
  return file;
}

}  // namespace

void OpenWorkbook(Platform& host, const HelpSettings& settings, std::string_view base_name,
                  std::unique_ptr<OutputBook>& into, uint32_t sheet_rows) {
  auto book = std::make_unique<Workbook>(host);
  book->name = OutputFileName(settings, base_name);
  book->scratch_name = book->name + "~";
  book->sheet_rows = std::max<uint32_t>(sheet_rows, 2);
  book->field_count = std::clamp(settings.opts.field_count, 0, kMaxFields);
  for (int i = 1; i <= book->field_count; ++i) {
    book->types.push_back(settings.fields[static_cast<size_t>(i)].type);
    book->columns.push_back(ColumnName(i));
    size_t shown = AppendTextCell(book->heading_row, book->columns.back(), "1", kBoldStyle,
                                  FieldHeading(settings.names[static_cast<size_t>(i)]));
    // Bold letters are a little wider.
    book->heading_widths.push_back(shown + shown / 8);
  }
  book->file = Create(host, book->name);
  book->zip = std::make_unique<ZipWriter>(*book->file, book->name);
  book->records.title = "Records";
  book->records.part_stem = "sheet";
  book->records.zip = book->zip.get();
  book->dups.title = "Duplicates";
  book->dups.part_stem = "dups";
  Workbook& b = *book;
  into = std::move(book);
  BeginSheet(b, b.records);
}

void WriteWorkbookRecord(OutputBook* opened, const CurrentRecord& record, bool to_dups) {
  if (!opened) return;
  Workbook& book = static_cast<Workbook&>(*opened);
  if (!to_dups) return AddRow(book, book.records, record);
  if (!book.scratch_zip) {
    book.scratch_file = Create(book.host, book.scratch_name);
    book.scratch_zip = std::make_unique<ZipWriter>(*book.scratch_file, book.scratch_name);
    book.dups.zip = book.scratch_zip.get();
  }
  AddRow(book, book.dups, record);
}

void FinishWorkbook(std::unique_ptr<OutputBook>& opened, const Counters& counters) {
  if (!opened) return;
  // Taken out first: whatever fails below, the workbook is not finished twice.
  std::unique_ptr<OutputBook> owned = std::move(opened);
  Workbook& book = static_cast<Workbook&>(*owned);
  EndSheet(book, book.records);
  std::vector<SheetMade> sheets = book.records.made;
  if (book.scratch_zip) {
    EndSheet(book, book.dups);
    book.scratch_zip->Flush();
    book.zip->AppendMembers(*book.scratch_file, book.scratch_zip->position(),
                            book.scratch_zip->entries());
    sheets.insert(sheets.end(), book.dups.made.begin(), book.dups.made.end());
    if (int err = book.scratch_file->Close()) EndWithIoError(err, "closing " + book.scratch_name);
    book.scratch_file.reset();
    if (int err = book.host.DeleteFile(book.scratch_name))
      EndWithIoError(err, "erasing " + book.scratch_name);
  }
  book.zip->Add("[Content_Types].xml", ContentTypes(sheets));
  book.zip->Add("_rels/.rels", RootRels());
  book.zip->Add("xl/workbook.xml", WorkbookPart(sheets));
  book.zip->Add("xl/_rels/workbook.xml.rels", WorkbookRels(sheets));
  book.zip->Add("xl/styles.xml", Styles());
  book.zip->Finish();
  std::unique_ptr<HostFile> file = std::move(book.file);
  if (int err = file->Close()) EndWithIoError(err, "closing " + book.name);
  if (counters.records_out == 0 && counters.dups_count <= 0) {
    if (int err = book.host.DeleteFile(book.name)) EndWithIoError(err, "erasing " + book.name);
  }
}

void WriteWorkbookRow(OutputBook* book, const CurrentRecord& record, Counters& counters) {
  if (!record.write_record) return;
  const bool to_dups = ToDuplicates(record, counters);
  WriteWorkbookRecord(book, record, to_dups);
  ++(to_dups ? counters.dups_count : counters.records_out);
}

}  // namespace ferrule
