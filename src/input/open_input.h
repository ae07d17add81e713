#ifndef FERRULE_INPUT_OPEN_INPUT_H_
#define FERRULE_INPUT_OPEN_INPUT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/output_choices.h"
#include "core/settings.h"
#include "input/record_input.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace ferrule {

// The exception log's name: base name + ".LOG".
std::string LogFileName(std::string_view base_name);

// What the opening of a run's input works on, handed to it by the run: the
// host (the files, the question and the count's row), the settings, the
// input's character set (--input-charset), the names, whether the split
// wrote the numbered line files (in this run or, as the user says, before),
// the current error a fault sets, where the input files and the log go
// once open, and the log lines found before the log exists (the split's
// notices), which follow its head.
struct InputOpening {
  Platform& host;
  const HelpSettings& settings;
  OutputCharset charset;
  std::string_view base_name;
  std::string_view input_name;
  bool listings_split = false;
  ConsoleError& error;
  InputReaders& files;
  std::unique_ptr<TextWriter>& log;
  const std::vector<std::string>& notices;
};

// What the opening found, for the run to keep.
struct InputOpened {
  bool asked_rerun = false;  // the "run before?" question was asked
  bool rerun = false;        // and answered yes
  bool counted = false;      // the records of input file 1 were counted
  int32_t expected_count = 0;
};

// Opens the input and the exception log of a run, before the record loop.
//
// With one input file it opens base name + input extension (base name +
// ".1" once split) and, with UseIndexFile, asks whether that input was run
// before; with two or three it opens base name + ".1" up to ".3". A missing
// or unreadable input file raises the fatal box's fault naming it, with the
// error text and number of the file test; files opened before it stay open.
// The numbered line files the split wrote are code page 437 already; any
// other input is read in `charset`.
//
// Then it creates the log anew (ESC M, the centred title, an empty line,
// the notices), and, with Break off (no report was split in this run),
// counts the records of input file 1, showing the count, and starts file 1
// again at its first line (no file 1: none). A log that would replace the
// single input file raises the fatal box's fault before anything is
// written. Failures to create or write the log end the program with the
// I/O error.
InputOpened OpenInput(InputOpening& in);

}  // namespace ferrule

#endif  // FERRULE_INPUT_OPEN_INPUT_H_
