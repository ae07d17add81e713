#ifndef FERRULE_DRIVER_DRAFT_MODE_H_
#define FERRULE_DRIVER_DRAFT_MODE_H_

#include <string>
#include <vector>

#include "driver/authoring/draft_help.h"
#include "driver/command_line.h"
#include "platform/platform.h"

namespace ferrule {

// What --draft-help reads: `name` is a printed report, or the numbered line
// files of an earlier split (NAME.1 given, or NAME when NAME.1 is there
// and NAME is not). False, with the line for standard error in *error,
// when there is nothing to read. A report is read in `charset`
// (--input-charset), as the split reads it.
bool ReadDraftSource(Platform& host, const std::string& name, DraftSource* source,
                     std::string* error, OutputCharset charset = OutputCharset::kCp437);

// --draft-help REPORT [HELPFILE] on `host`: the draft on standard output, or in
// HELPFILE, which is replaced only with --force. Exit code 0 written, 1 not
// written (the file is there), 2 nothing to read, 9 usage, 101 a write
// that failed.
// A read of the report that fails ends it as it ends a run: one line on
// standard error and the I/O error's exit code (100).
int RunDraftHelp(const CommandLine& cl, Platform& host);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DRAFT_MODE_H_
