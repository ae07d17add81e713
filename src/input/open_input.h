#ifndef FERRULE_INPUT_OPEN_INPUT_H_
#define FERRULE_INPUT_OPEN_INPUT_H_

#include <string>

#include "core/run_state.h"

namespace ferrule {

// The exception log's name: base name + ".LOG".
std::string LogFileName(const RunState& run);

// Opens the input and the exception log of a run, before the record loop.
//
// With one input file it opens base name + input extension and, with
// UseIndexFile, asks whether that input was run before (run.rerun takes the
// answer); with two or three it opens base name + ".1" up to ".3". A missing
// or unreadable input file ends the program through the fatal box naming it,
// with the error text and number of the file test; files opened before it
// stay open.
//
// Then it creates the log anew (ESC M, the centred title, an empty line) in
// run.files.log, and, unless the report was split in this run (Break), counts the
// lines of input file 1 into run.counters.expected_count, showing the count, and
// starts file 1 again at its first line. A log that would replace the single
// input file ends the program through the fatal box before anything is
// written. Failures to create or write the log end the program with the
// I/O error.
void OpenInput(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_INPUT_OPEN_INPUT_H_
