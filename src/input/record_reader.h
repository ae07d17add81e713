#ifndef FERRULE_INPUT_RECORD_READER_H_
#define FERRULE_INPUT_RECORD_READER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/output_choices.h"
#include "core/record.h"
#include "core/report_reader.h"
#include "core/settings.h"
#include "input/record_input.h"
#include "platform/text_file.h"

namespace ferrule {

// A record is line n of every input file. Files 2 and 3 are kept in step
// with file 1 by the synchronisation key each key entry cuts from its line.

// The number of input files in use: the help file's count, which its reader
// holds to 1..3, so that no count reaches past the three files (0, which no
// help file gives, reads no file at all).
int InputFileCount(const HelpSettings& settings);

// Makes `reader` read the report or an input file in `charset`
// (--input-charset; nothing for code page 437).
void ReadInInputCharset(OutputCharset charset, TextReader& reader);

// The first time in a run that `reader` has met a character code page 437
// lacks: the log line that says so, naming the file and `where` in it
// ("line 12", "record 7"), and `said` becomes true; otherwise (said
// already, or nothing lacking) empty.
std::string LackingNotice(bool& said, const TextReader& reader, std::string_view where);
// The same for a letter code page 437 lacks that `reader` kept
// (TextReader::kept): code page 437 files and the database hold its nearest
// letter. Empty without `said`.
std::string KeptLetterNotice(bool* said, const TextReader& reader, std::string_view where);

// Reads the next line of input file k into record.lines[k] (an empty line at
// the end, or when file k is not open; a letter code page 437 lacks keeps
// its stand-in byte of record.letters) and recomputes key k from it. With
// line patterns for listing k, lines that are not records are taken out
// first (input/line_skipping.h), and file 1's line read ahead by InputAtEnd
// is taken. `number` is the record's (the records-in count): the lacking
// character's log line and the fault name it.
// With the Break option on, a leading or trailing form feed is dropped, and
// one inside the line raises the fatal box's fault (" Form feed in
// Mid-Line", the record number, base name + k).
// REQUIRES: 1 <= k <= 3.
void ReadInputLine(RecordInput& in, CurrentRecord& record, int32_t number, int k);

// Reads record `number`: one line of every input file in order, then for
// files 2 and 3 whose key differs from key 1 one surplus line is skipped. A
// key that still differs raises the fatal box's fault (" Files OUT OF
// SYNC", the record number, base name + ".1 & ." + k). File 1 is never
// skipped. With `skipped`, entry k says whether a line of file k was
// skipped, and which (for a look at the records without a run).
struct SkippedLine {
  bool skipped = false;
  std::string line;
};
using SkippedLines = std::array<SkippedLine, 4>;
void ReadRecord(RecordInput& in, CurrentRecord& record, int32_t number,
                SkippedLines* skipped = nullptr);

// Clears the per-record state: the values of fields 1 to `field_count`
// (the settings' field count), the area-code flag and the
// send-to-duplicates flag; the record is to be written again. The letters
// beyond code page 437 go with the lines, which ReadRecord replaces.
void ResetRecord(int field_count, CurrentRecord& record);

// True when input file 1 has no text left (or is not open): the record
// loop's end. With line patterns for listing 1, when no record line is left:
// the lines up to the next record line are read (and taken out) ahead;
// `last`, the records read so far, is the number a log line or a fault of
// that reading names.
bool InputAtEnd(RecordInput& in, int32_t last);

}  // namespace ferrule

#endif  // FERRULE_INPUT_RECORD_READER_H_
