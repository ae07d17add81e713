#ifndef FERRULE_DUPDB_STORE_STORE_ERROR_H_
#define FERRULE_DUPDB_STORE_STORE_ERROR_H_

// The store's failure path: which operations are in progress, and the one
// fault that ends the program when a file step fails.

#include <cstdint>
#include <string>
#include <string_view>

#include "dupdb/store/store.h"
#include "platform/fault.h"

namespace ferrule {

// Depth + 1; at depth 1 `name` (cut to 40 characters) becomes the outer
// name, deeper the inner name. Nothing else changes.
void EnterRoutine(Store& store, std::string_view name);
// Depth - 1 (never below 0); the names stay as they are, for the report.
void LeaveRoutine(Store& store);

// The routine-name bookkeeping of one store operation: entered on
// construction, left on destruction, so that every way out (a return, or
// the fatal report's exception) leaves the depth as it found it.
class RoutineScope {
 public:
  RoutineScope(Store& store, std::string_view name) : store_(store) { EnterRoutine(store, name); }
  ~RoutineScope() { LeaveRoutine(store_); }
  RoutineScope(const RoutineScope&) = delete;
  RoutineScope& operator=(const RoutineScope&) = delete;

 private:
  Store& store_;
};

// Success (store.status 0): nothing happens. Failure (any other status):
// ReportFatal(file_name, record_number), which does not return.
void CheckStatus(Store& store, std::string_view file_name, int32_t record_number);

// Raises the store's fault (platform/fault.h, FaultReport::kKeyedStore):
// the status and its text, the file, and its error file's lines naming the
// record and the routines, with kAbnormalEndCode (101 for a full disk,
// status 101, as every other full disk ends) and the one line for standard
// error. The store draws nothing and writes no error file: the driver shows
// the report (KSTORE.ERR, the "Keyed Store Error" box, one key). Leaves the store failed; a later
// call (a close on the way out) throws a plain ProgramEnd with its line, which nothing shows, so
// that the box and KSTORE.ERR keep the first failure. Leaves store.status and the routine names as
// they were; closes no file and writes nothing back, so the database files stay as the failing step
// left them.
[[noreturn]] void ReportFatal(Store& store, std::string_view file_name, int32_t record_number);

// The text of KSTORE.ERR for the store's fault, its report made at `at`.
std::string StoreErrorFileText(const Fault& fault, const DateTime& at);

// The text of a status code: a DOS error, a run-time error or one of the
// store's own codes (store_status.h); "Unknown Error" for any other.
std::string StatusText(int code);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_STORE_ERROR_H_
