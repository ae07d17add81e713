#ifndef FERRULE_INPUT_SPLIT_REPORT_H_
#define FERRULE_INPUT_SPLIT_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/output_choices.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace ferrule {

// What the split works on, handed to it by the run: the host (the files,
// the questions and the progress rows), the settings, the report's
// character set (--input-charset), the base name, the current error a
// fault sets, whether the run has said that a character code page 437
// lacks was read (once a run), and the log lines it finds before the log
// exists (its page notices), which the log takes right after its head.
struct SplitInput {
  Platform& host;
  const HelpSettings& settings;
  OutputCharset charset;
  std::string_view base_name;
  ConsoleError& error;
  bool& lacking_said;
  std::vector<std::string>& notices;
  bool* letters_said = nullptr;  // as RecordInput's
};

// How the split ended, for the run to go on from.
struct SplitOutcome {
  enum class End {
    kNone,         // no numbered line file to copy into: the report is left alone
    kSplit,        // the report is split into the numbered line files and deleted
    kSplitBefore,  // the report is missing, and the user says it was split before
  };
  End end = End::kNone;
  // With kSplit: the number of lines copied to file 1 that its line
  // patterns take for records.
  int32_t expected_count = 0;
};

// Splits the printed report (base name + input extension) into the numbered
// line files base name + ".1" up to the input file count, one listing each,
// and deletes the report. Called with the Break option on, before OpenInput.
//
// The report is read by the report reader (core/report_reader.h), which
// tells the layout, the page headings and the refusals; the split copies
// its record lines and says on the screen and in the log what it tells.
// The end of the report (its physical end or a Ctrl+Z) ends the current
// listing wherever it comes; a report that ends before the listing of the
// last numbered line file began is kept, and the program ends through the
// fatal box saying how many listings it found. So does a Ctrl+Z inside the
// last listing that has more than line ends, blanks and further Ctrl+Z
// bytes after it. A form feed inside a line splits it in two, with a
// notice and a beep. The outcome's expected count is the number of records
// copied to file 1.
//
// The report is deleted only after the numbered line files and their
// directory are synced to the disk.
//
// A missing report asks " Does not Exist, Already split ?" (one that is
// there but cannot be opened for reading, a FIFO, a directory, a device,
// ends the program through the fatal box, as other inputs do): yes returns
// kSplitBefore, and the run is then a re-run that reads the numbered line
// files with Break off; no ends the program through the fatal box. An
// existing numbered line file is replaced only when the user allows it,
// and every such question is asked before the first file is created. No
// page break in the first 15 lines ends the program through the fatal box
// ("Initial PageBreak missing"). Each such end is a Fault raised for the
// driver to show. Whenever the program ends inside the split, the report
// stays on disk; numbered line files already begun stay, incomplete.
SplitOutcome SplitReport(SplitInput& in);

}  // namespace ferrule

#endif  // FERRULE_INPUT_SPLIT_REPORT_H_
