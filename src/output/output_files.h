#ifndef FERRULE_OUTPUT_OUTPUT_FILES_H_
#define FERRULE_OUTPUT_OUTPUT_FILES_H_

#include <string>

#include "core/run_state.h"

namespace ferrule {

// The output file and the duplicates file around the record loop. The run
// cycle calls OpenOutputFiles and FinishOutputFiles only when the output
// extension occurs in ".DIF.ASC.MRG.LTX", and WriteDifHeader always, in the
// order Open, Header, records, Finish. A failed create, write, close, seek
// or erase ends the program with the DOS error number of the failure
// (ProgramEnd, no message box); what was written before stays on disk.

// The file names: base name plus the output extension, and base name plus
// ".DUP", each cut to 55 characters.
std::string OutputFileName(const RunState& run);
std::string DuplicatesFileName(const RunState& run);

// Creates the output file in run.files.out (an existing file is replaced) and
// shows it in the main window ("Using :" on row 11, the name on row 12);
// with the Dups option also creates the duplicates file in run.files.dup and
// shows its name on row 13.
// REQUIRES: run.base_name and run.settings.opts read; run.counters.dups_count set.
void OpenOutputFiles(RunState& run);

// For the output extension ".DIF" exactly: writes the 12 header lines,
// with the field count and the expected record count, to the output file
// and, when open, the same lines to the duplicates file. Otherwise does
// nothing.
void WriteDifHeader(RunState& run);

// With the --header-row choice and ASC output: writes the field names as
// a first line of the output file and, when open, the duplicates file, in
// the form of a record whose fields are all text. A name that gives a
// field its role ("@Lname 4", "@Cusid 1|1") is written as its keyword as
// the help file spells it ("Lname", "Cusid"); every other name as written,
// trimmed. Otherwise does nothing: DIF, MRG and LTX have no place for
// names that a reader would not take for a record.
void WriteHeaderRow(RunState& run);

// After the last record. DIF: writes the trailer to both files; then for
// every format closes both files and erases each one that received no
// record. DIF again: when the output file is kept with a record count
// other than the expected one, the count at byte 47 is corrected, and a
// duplicates file holding records then also gets its own count and the
// line "<base>.DUP Has Possible Duplicate records in DIF Format" in the
// exception log. A kept duplicates file always ends up with the count of
// the records it holds. Leaves run.files.out and run.files.dup empty.
void FinishOutputFiles(RunState& run);

// At a normal end, after FinishOutputFiles: the names of the files it
// erased for being empty leave the screen ("Using :" too when none is
// left), so that the final screen names only files that are there. The
// cursor stays where it was.
void UnlistErasedFiles(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_OUTPUT_FILES_H_
