/*
 * Tracks which store operations are running and turns a failing status into the fatal report that
 * ends the program. EnterRoutine and LeaveRoutine keep the names and depth in store.routine, from
 * which the report tells where the error arose. CheckStatus passes a nonzero status to
 * ReportFatal, which writes the error file, draws the box, waits for a key and throws ProgramEnd.
 * The status must be set before the report, and the failing operation must not have been left yet.
 * Once store.failed is set, a further report only throws.
 */
#include "dupdb/store/store_error.h"

#include <span>
#include <string>

#include "dupdb/store/store_status.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"
#include "platform/screen_frame.h"

namespace ferrule {

namespace {

constexpr size_t kMaxRoutineName = 40;
constexpr size_t kMaxDetail = 80;
constexpr const char* kErrorFileName = "KSTORE.ERR";

constexpr uint8_t kWhiteOnBlack = 15;
constexpr int kFrameLeft = 5, kFrameTop = 18, kFrameRight = 75, kFrameBottom = 23;

// The run-time error numbers the report has texts for.
enum RunTimeError : int {
  kRunDivisionByZero = 200,
  kRunRangeCheck = 201,
  kRunStackOverflow = 202,
  kRunHeapOverflow = 203,
  kRunInvalidPointer = 204,
};

std::string Num(long long n) { return std::to_string(n); }

// The name of the operation in which the error arose, and the one the
// program called when that was another.
const std::string& FailingRoutine(const Store& store) {
  // At depth 1 the inner name may be left over from a nested call that has ended, since
  // LeaveRoutine clears no names; only the depth tells whether it counts.
  return store.routine.depth > 1 ? store.routine.inner : store.routine.outer;
}

std::string ErrorFileText(const Store& store, std::string_view detail, std::string_view file_name,
                          int32_t record_number) {
  const DateTime t = store.host.Now();
  // The numbers are not padded, so five minutes and three seconds past nine reads 9:5:3.
  std::string text = "Keyed Store Fatal Error generated at  " + Num(t.hour) + ":" + Num(t.minute) +
                     ":" + Num(t.second) + " " + Num(t.month) + "/" + Num(t.day) + "/" +
                     Num(t.year) + "\r\n";
  text += "\r\n";
  text += "Error " + Num(store.status) + std::string(detail) + "\r\n";
  text += "\r\n";
  // An empty name means that no file was involved, as when the Store cannot get its page stack;
  // the record number then says nothing and is left out too.
  if (!file_name.empty()) {
    text += "File: " + std::string(file_name) + "\r\n";
    text += "Record: " + Num(record_number) + "\r\n";
  }
  text += "\r\n";
  text += "Error occured in procedure/function " + FailingRoutine(store) + "\r\n";
  if (store.routine.depth > 1) text += "As a result from a call to " + store.routine.outer + "\r\n";
  return text;
}

// True when the whole error file reached the disk. One that the disk
// took only in part (or not at all: a full disk) is deleted again, so that
// no empty report is left for one that says something.
bool WriteErrorFile(Store& store, const std::string& text) {
  std::unique_ptr<HostFile> file;
  // Nothing was created, so there is nothing to delete.
  if (store.host.OpenFile(kErrorFileName, OpenMode::kCreate, &file) != 0) return false;
  bool written = file->Write(text.data(), text.size()) == 0;
  // Close stands first so that it runs even after a failed write; a failure of either makes the
  // report count as not written.
  written = file->Close() == 0 && written;
  if (!written) (void)store.host.DeleteFile(kErrorFileName);
  return written;
}

// The one-line message of a report, also of one that follows the first.
std::string EndMessage(const Store& store, std::string_view detail, std::string_view file_name,
                       int32_t record_number) {
  // The detail brings its own colon, so damage at page 0 gives "keyed store error 1006: Index File
  // damaged (file USED.IX1, record 0)", followed by the routine names if there are any.
  std::string message = "ferrule: keyed store error " + Num(store.status) + std::string(detail);
  if (!file_name.empty())
    message += " (file " + std::string(file_name) + ", record " + Num(record_number) + ")";
  const std::string& routine = FailingRoutine(store);
  if (!routine.empty()) message += " in " + routine;
  if (store.routine.depth > 1) message += " called from " + store.routine.outer;
  return message;
}

// A full disk is an input/output error like any other: it ends with its
// own 101, as it does when the output files meet it, whichever file met
// it first.
int EndCode(const Store& store) {
  return store.status == kDosDiskWrite ? kDosDiskWrite : kAbnormalEndCode;
}

void DrawBox(Screen& screen, std::string_view detail_line, bool error_file_written) {
  DrawFrame(screen, kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, FrameLines::kDouble,
            kWhiteOnBlack);
  screen.GotoXY(kFrameLeft + 24, kFrameTop);
  screen.Write(" Keyed Store Error ");

  // From here on positions count within the window, which is 67 columns by 4 rows inside the
  // frame. The title above had to be written first, as it lies on the frame itself.
  screen.Window(kFrameLeft + 2, kFrameTop + 1, kFrameRight - 2, kFrameBottom - 1);
  screen.TextColor(kWhite);
  screen.TextBackground(kBlack);
  screen.GotoXY(2, 2);
  screen.Write(detail_line);
  const std::string_view last = error_file_written ? "See KSTORE.ERR for more information"
                                                   : "Could not create error file KSTORE.ERR";
  // Centres the line on column 33: the first text has 35 characters and starts at 33 - 17 = 16,
  // the second has 38 and starts at 33 - 19 = 14.
  screen.GotoXY(33 - static_cast<int>(last.size()) / 2, 4);
  screen.Write(last);
}

}  // namespace

// Each call needs its LeaveRoutine. The first level sets the outer name and each deeper one
// overwrites the inner: if A enters B and B enters C, the names are A and C.
void EnterRoutine(Store& store, std::string_view name) {
  ++store.routine.depth;
  std::string& slot = store.routine.depth == 1 ? store.routine.outer : store.routine.inner;
  slot.assign(name.substr(0, kMaxRoutineName));
}

void LeaveRoutine(Store& store) {
  // The names stay as they are; the test keeps an extra call from taking the depth below 0.
  if (store.routine.depth > 0) --store.routine.depth;
}

// Returns only when the status is 0, so code after the call may rely on the step having succeeded.
void CheckStatus(Store& store, std::string_view file_name, int32_t record_number) {
  if (store.status != 0) ReportFatal(store, file_name, record_number);
}

void ReportFatal(Store& store, std::string_view file_name, int32_t record_number) {
  // The limit of 80 characters includes the leading colon and space.
  const std::string detail = (": " + StatusText(store.status)).substr(0, kMaxDetail);
  // The first failure has been reported: the box and KSTORE.ERR keep it.
  if (store.failed)
    throw ProgramEnd{EndCode(store), EndMessage(store, detail, file_name, record_number)};
  // Set before any of the steps below, so that a report raised during them or while the exception
  // unwinds takes the short way above and does not overwrite KSTORE.ERR.
  store.failed = true;
  const Tone tone{220, 200};
  store.host.Sound(std::span<const Tone>(&tone, 1));
  // The file comes before the box, because the box's last line says whether it could be written.
  const bool written =
      WriteErrorFile(store, ErrorFileText(store, detail, file_name, record_number));

  Screen& screen = store.host.screen();
  DrawBox(screen, Num(store.status) + detail, written);
  store.host.WaitKey("Keyed Store Error");
  // Back to the whole screen first; otherwise the position and the cleared line would be taken
  // within the box's window.
  screen.Window(1, 1, Screen::kCols, Screen::kRows);
  screen.GotoXY(1, 24);
  screen.LowVideo();
  screen.ClrEol();

  throw ProgramEnd{EndCode(store), EndMessage(store, detail, file_name, record_number)};
}

// DOS errors, run-time errors and the store's own statuses share this one switch, so their numbers
// must not overlap. A code with no text of its own gets the default, and the report still shows
// its number.
std::string StatusText(int code) {
  // clang-format off
  switch (code) {
    case kDosInvalidFunction: return "Invalid DOS function code";
    case kDosFileNotFound: return "File not found";
    case kDosPathNotFound: return "Path not found";
    case kDosTooManyOpenFiles: return "Too many open files";
    case kDosAccessDenied: return "File access denied";
    case kDosInvalidHandle: return "Invalid file handle";
    case kDosNotEnoughMemory: return "Not enough memory";
    case kDosInvalidAccess: return "Invalid file access code";
    case kDosInvalidDrive: return "Invalid drive number";
    case kDosCurrentDirectory: return "Cannot remove current directory";
    case kDosNotSameDevice: return "Cannot rename across drives";
    case kDosDiskRead: return "Disk read error";
    case kDosDiskWrite: return "Disk write error";
    case kDosFileNotAssigned: return "File not assigned";
    case kDosFileNotOpen: return "File not open";
    case kDosFileNotOpenForInput: return "File not open for input";
    case kDosFileNotOpenForOutput: return "File not open for output";
    case kDosInvalidNumeric: return "Invalid numeric format";
    case kRunDivisionByZero: return "Division by zero";
    case kRunRangeCheck: return "Range check error";
    case kRunStackOverflow: return "Stack overflow error";
    case kRunHeapOverflow: return "Heap overflow error";
    case kRunInvalidPointer: return "Invalid pointer operation";
    case kStatusRecordTooBig: return "Record size is greater than MaxDataRecSize";
    case kStatusRecordTooSmall: return "Record size is too small";
    case kStatusKeyTooLong: return "Key length is greater than MaxKeyLen";
    case kStatusDataSizeDiffers: return "Data File created with different record size";
    case kStatusIndexSizeDiffers: return "Index File created with different key or page size";
    case kStatusNoPageStack: return "Not enough memory for page stack";
    case kStatusIndexDamaged: return "Index File damaged";
    case kStatusDataDamaged: return "Data File damaged";
    case kStatusBadRecordNumber: return "Record number out of range";
    default: return "Unknown Error";
  }
  // clang-format on
}

}  // namespace ferrule
