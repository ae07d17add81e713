#include "dupdb/store/store_error.h"

#include <string>

#include "dupdb/store/store_status.h"
#include "platform/dos_error.h"
#include "platform/fault.h"

namespace ferrule {

namespace {

constexpr size_t kMaxRoutineName = 40;
constexpr size_t kMaxDetail = 80;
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

// The one-line message of a report, also of one that follows the first.
std::string EndMessage(const Store& store, std::string_view detail, std::string_view file_name,
                       int32_t record_number) {
  std::string message =
      "ferrule: keyed store error " + Num(store.status.code()) + std::string(detail);
  if (!file_name.empty())
    message += " (file " + std::string(file_name) + ", record " + Num(record_number) + ")";
  const std::string& routine = FailingRoutine(store);
  if (!routine.empty()) message += " in " + routine;
  if (store.routine.depth > 1) message += " called from " + store.routine.outer;
  return message;
}

// KSTORE.ERR from its second line on: the error, the file and record
// (none for the start-up memory check), the operation in which it arose
// and the one the program called when that was another.
std::string ErrorFileBody(const Store& store, std::string_view detail, std::string_view file_name,
                          int32_t record_number) {
  std::string text = "\r\n";
  text += "Error " + Num(store.status.code()) + std::string(detail) + "\r\n";
  text += "\r\n";
  if (!file_name.empty()) {
    text += "File: " + std::string(file_name) + "\r\n";
    text += "Record: " + Num(record_number) + "\r\n";
  }
  text += "\r\n";
  text += "Error occured in procedure/function " + FailingRoutine(store) + "\r\n";
  if (store.routine.depth > 1) text += "As a result from a call to " + store.routine.outer + "\r\n";
  return text;
}

// A full disk is an input/output error like any other: it ends with its
// own 101, as it does when the output files meet it, whichever file met
// it first.
int EndCode(const Store& store) {
  return store.status.code() == kDosDiskWrite ? kDosDiskWrite : kAbnormalEndCode;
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

void CheckStatus(Store& store, std::string_view file_name, int32_t record_number) {
  if (!store.status.ok()) ReportFatal(store, file_name, record_number);
}

void ReportFatal(Store& store, std::string_view file_name, int32_t record_number) {
  const std::string detail = (": " + StatusText(store.status.code())).substr(0, kMaxDetail);
  // The first failure is the one reported: the box and KSTORE.ERR keep it,
  // and a later one (a close on the way out) only ends.
  if (StoreFailed(store))
    throw ProgramEnd{EndCode(store), EndMessage(store, detail, file_name, record_number)};
  store.state = StoreState::kFailed;
  Fault fault;
  fault.report = FaultReport::kKeyedStore;
  fault.number = store.status.code();
  fault.text = detail;
  fault.file = file_name;
  fault.error_file = ErrorFileBody(store, detail, file_name, record_number);
  fault.code = EndCode(store);
  fault.message = EndMessage(store, detail, file_name, record_number);
  throw fault;
}

std::string StoreErrorFileText(const Fault& fault, const DateTime& t) {
  return "Keyed Store Fatal Error generated at  " + Num(t.hour) + ":" + Num(t.minute) + ":" +
         Num(t.second) + " " + Num(t.month) + "/" + Num(t.day) + "/" + Num(t.year) + "\r\n" +
         fault.error_file;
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
