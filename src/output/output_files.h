#ifndef FERRULE_OUTPUT_OUTPUT_FILES_H_
#define FERRULE_OUTPUT_OUTPUT_FILES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/log_sink.h"
#include "core/output_choices.h"
#include "core/run_counters.h"
#include "core/settings.h"
#include "output/record_output.h"
#include "output/record_writer.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace ferrule {

// The output file and the duplicates file around the record loop. The run
// cycle calls OpenOutputFiles and FinishOutputFiles only when the output
// extension occurs in ".DIF.ASC.MRG.LTX", and WriteDifHeader always, in the
// order Open, Header, records, Finish. A failed create, write, close, seek
// or erase ends the program with the DOS error number of the failure
// (ProgramEnd, no message box); what was written before stays on disk.

// What opening and finishing the output files work on, handed over by the
// run: the settings, the base name the files are named from, the counters,
// the run's slots for the files and for its record output, the host (files
// are created, erased and rewritten, their names shown in the main window),
// where the one exception-log line of a finish goes, and the character set
// the records are written in.
struct OutputFiles {
  const HelpSettings& settings;
  std::string_view base_name;
  Counters& counters;
  std::unique_ptr<TextWriter>& out;
  std::unique_ptr<TextWriter>& dup;
  std::unique_ptr<RecordOutput>& output;  // the workbook, or the writer to both
  Platform& host;
  LogSink& log;
  // The run's threads (the record loop's): the workbook deflates on as
  // many beside the one that writes its rows.
  int threads = 1;
  OutputCharset charset = OutputCharset::kCp437;
};

// The file names: base name plus the output extension (the workbook's
// ".xlsx" for its extensions), and base name plus ".DUP", whole (a name
// cut to fit would be another file).
std::string OutputFileName(const HelpSettings& settings, std::string_view base_name);
std::string DuplicatesFileName(std::string_view base_name);

// Creates the output file in files.out, or the workbook (an existing file
// is replaced), and shows it in the main window ("Using :" on row 11, the
// name on row 12); with the Dups option also creates the duplicates file in
// files.dup and shows its name on row 13. The run's record output, the one
// the output extension chooses (MakeTextOutput, OpenWorkbook), goes into
// files.output; none for an extension that selects no format.
// REQUIRES: the settings read; files.counters.dups_count set.
void OpenOutputFiles(const OutputFiles& files);

// For the output extension ".DIF" exactly: writes the 12 header lines,
// with the field count and the expected record count, to the output file
// and, when open (not null), the same lines to the duplicates file.
// Otherwise does nothing.
void WriteDifHeader(const HelpSettings& settings, int32_t expected_count, TextWriter* out,
                    TextWriter* dup);

// With the --header-row choice and ASC output: writes the field names as
// a first line of the output file and, when open, the duplicates file, in
// the form of a record whose fields are all text. A name that gives a
// field its role ("@Lname 4", "@Cusid 1|1") is written as its keyword as
// the help file spells it ("Lname", "Cusid"); every other name as written,
// trimmed. Otherwise does nothing: DIF, MRG and LTX have no place for
// names that a reader would not take for a record.
void WriteHeaderRow(const HelpSettings& settings, const OutputChoices& choices, RecordSink& out,
                    RecordSink& dup);

// After the last record. DIF: writes the trailer to both files; then for
// every format closes both files and erases each one that received no
// record. DIF again: when the output file is kept with a record count
// other than the expected one, the count at byte 47 is corrected, and a
// duplicates file holding records then also gets its own count and the
// line "<base>.DUP Has Possible Duplicate records in DIF Format" in the
// exception log (files.log). A kept duplicates file always ends up with
// the count of the records it holds. Leaves files.out and files.dup empty.
// The record output is finished (RecordOutput::Finish) and dropped first:
// for the workbook, whose file is its own, that is the whole finish.
void FinishOutputFiles(const OutputFiles& files);

// At a normal end, after FinishOutputFiles: the names of the files it
// erased for being empty leave the screen ("Using :" too when none is
// left), so that the final screen names only files that are there. The
// cursor stays where it was.
void UnlistErasedFiles(Screen& screen, const HelpSettings& settings, const Counters& counters);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_OUTPUT_FILES_H_
