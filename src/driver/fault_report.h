#ifndef FERRULE_DRIVER_FAULT_REPORT_H_
#define FERRULE_DRIVER_FAULT_REPORT_H_

#include <string>

#include "platform/fault.h"
#include "platform/platform.h"

namespace ferrule {

// Shows `fault` the way its report asks; the one place either box is
// drawn. Called by the run's end (run_end.h) and the database tools once the
// stage that raised the fault has unwound.
//
// kFatalBox: the attention beep, the "IMPROPER FILE FORMAT" box naming
// fault.file (cut to 55 characters) over the number right-aligned in 2 and
// the text, then 3 seconds.
//
// kKeyedStore: 220 Hz for 200 ms; KSTORE.ERR in the current directory
// (replaced; when it cannot be created the report goes on); the "Keyed Store
// Error" box; one key wait; then the whole screen as the window, the cursor
// at column 1 of row 24, low intensity, that row cleared.
//
// Returns the end the program then takes: the fault's own, or the end met
// while showing it (a screen that cannot be written, no scripted key left
// for the wait).
[[nodiscard]] ProgramEnd ShowFault(Platform& host, const Fault& fault);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_FAULT_REPORT_H_
