#ifndef FERRULE_PLATFORM_FAULT_H_
#define FERRULE_PLATFORM_FAULT_H_

#include <string>

#include "platform/program_end.h"

namespace ferrule {

// Which report a fault is shown with.
enum class FaultReport {
  kFatalBox,    // the "IMPROPER FILE FORMAT" box, 3 seconds
  kKeyedStore,  // the "Keyed Store Error" box, KSTORE.ERR and one key
};

// A fault a stage found and cannot go on from. The stage raises it where
// it happens and draws nothing; the driver alone finishes the files,
// closes the database and shows the report (driver/run_end.h gives the
// order). As a ProgramEnd it carries the exit code and the line for
// standard error, so every place that lets an end pass lets a fault pass.
struct Fault : ProgramEnd {
  FaultReport report = FaultReport::kFatalBox;
  // The fatal box: the current error number and text (at most 30
  // characters). The keyed store: its status and the detail, ": " and the
  // status's text.
  int number = 0;
  std::string text;
  // The file the box names; the file the store was working on (empty for
  // the start-up memory check).
  std::string file;
  int line = 0;  // the help-file line the fault was found on; 0: none
  // The keyed store: its error file below the line that says when the
  // report was made, as the store writes it (dupdb/store/store_error.h).
  std::string error_file;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_FAULT_H_
