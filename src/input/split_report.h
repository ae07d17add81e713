#ifndef FERRULE_INPUT_SPLIT_REPORT_H_
#define FERRULE_INPUT_SPLIT_REPORT_H_

#include "core/run_state.h"

namespace ferrule {

// Splits the printed report (base name + input extension) into the numbered
// line files base name + ".1" up to the input file count, one listing each,
// and deletes the report. Called with the Break option on, before OpenInput.
//
// Layout: up to 14 heading lines and the first page break (a line holding a
// form feed) are dropped; the lines up to the first "START REPORT" go to
// file 1; after each marker the lines up to and including the next page
// break are dropped and the following lines go to the next file. The marker
// that ends the last file, and all after it, is not read. The end of the
// report (its physical end or a Ctrl+Z) ends the current listing wherever
// it comes; a report that ends before the listing of the last numbered line
// file began is kept, and the program ends through the fatal box saying how
// many listings it found. So does a Ctrl+Z inside the last listing that
// has more than line ends, blanks and further Ctrl+Z bytes after it. Form feeds are taken out with
// StripFormFeed (one inside a line splits it in two, with a notice and a beep).
// run.counters.expected_count becomes the number of lines copied to file 1.
//
// The report is deleted only after the numbered line files and their
// directory are synced to the disk.
//
// A missing report asks " Does not Exist, Already split ?"; one that is
// there but cannot be opened for reading (a FIFO, a directory, a device)
// ends the program through the fatal box, as other inputs do: yes sets
// run.rerun, switches Break off for the run and returns; no ends the program
// through the fatal box. An existing numbered line file is replaced only
// when the user allows it. No page break in the first 15 lines ends the
// program through the fatal box ("Initial PageBreak missing"). Whenever the
// program ends inside the split, the report stays on disk; numbered line
// files already begun stay, incomplete.
void SplitReport(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_INPUT_SPLIT_REPORT_H_
