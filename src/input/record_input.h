#ifndef FERRULE_INPUT_RECORD_INPUT_H_
#define FERRULE_INPUT_RECORD_INPUT_H_

#include <array>
#include <memory>
#include <string_view>

#include "core/console.h"
#include "core/line_patterns.h"
#include "core/log_sink.h"
#include "core/settings.h"
#include "platform/text_file.h"

namespace ferrule {

// The input files of a run by number, 1 to 3 (entry 0 unused); an empty
// pointer is a file not open.
using InputReaders = std::array<std::unique_ptr<TextReader>, 4>;

// What the reading of records works on, handed to it by the run: the
// settings it reads, the open input files, what it keeps of the listings'
// lines, the base name the faults name, whether the run has said that a
// character code page 437 lacks was read (once a run), where its log lines
// go, and the current error a fault sets. Nothing else of the run is in
// reach, and nothing here reaches the screen.
struct RecordInput {
  const HelpSettings& settings;
  const InputReaders& files;
  ListingLines& listing;
  std::string_view base_name;
  bool& lacking_said;
  LogSink& log;
  ConsoleError& error;
  // Whether the run has said that a letter code page 437 lacks was kept
  // (once a run); none: not said.
  bool* letters_said = nullptr;
};

}  // namespace ferrule

#endif  // FERRULE_INPUT_RECORD_INPUT_H_
