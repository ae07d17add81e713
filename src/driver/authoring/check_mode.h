#ifndef FERRULE_DRIVER_CHECK_MODE_H_
#define FERRULE_DRIVER_CHECK_MODE_H_

#include <ostream>
#include <string>
#include <vector>

#include "core/output_choices.h"
#include "platform/platform.h"

namespace ferrule {

// --check-help HELPFILE [InputBase]: the help file is read on `host`, a
// screen nobody sees, with no keys and no pauses; with an input base, the
// first `records` records a run would make follow, made on `preview_host`
// (which gives the run's time of day), and a run that would end among them
// is a warning. The report goes to `out`, a refusal's line to `err`.
// A read or write that fails ends the check as it ends a run: its one line
// on `err` and the I/O error's exit code.
// REQUIRES: args holds HELPFILE [InputBase] (the command line checks it).
int RunCheckHelp(Platform& host, Platform& preview_host, const std::vector<std::string>& args,
                 int records, const OutputChoices& choices, std::ostream& out, std::ostream& err);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_CHECK_MODE_H_
