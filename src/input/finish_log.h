#ifndef FERRULE_INPUT_FINISH_LOG_H_
#define FERRULE_INPUT_FINISH_LOG_H_

#include <memory>
#include <string_view>

#include "input/record_input.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace ferrule {

// What the end of a run's input works on, handed to it by the run: the
// host (the deletion, the question, the notice row and the print queue),
// the open input files and log, the base name the log is named by, whether
// the log holds an exception (the log-used flag), the operating system's
// major version and the spooler's error code.
struct LogFinish {
  Platform& host;
  InputReaders& files;
  std::unique_ptr<TextWriter>& log;
  std::string_view base_name;
  bool log_used = false;
  int dos_major = 0;
  int& spooler_error;
};

// Ends a run's input: closes the input files and the exception log. A log
// with no exception in it is deleted, silently. A log that holds exceptions
// stays on disk; with a print queue there, the user is asked "Is your
// PRINTER ready ?" and on yes it is queued and announced as printing;
// without one, its name is shown with "  contains a list of exceptions".
// Afterwards no input file and no log is open. A failure to close or delete
// ends the program with the I/O error.
void FinishLog(LogFinish& end);

}  // namespace ferrule

#endif  // FERRULE_INPUT_FINISH_LOG_H_
