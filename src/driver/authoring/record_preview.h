#ifndef FERRULE_DRIVER_RECORD_PREVIEW_H_
#define FERRULE_DRIVER_RECORD_PREVIEW_H_

#include <string>

#include "driver/run_state.h"
#include "platform/platform.h"

namespace ferrule {

// The records --check-help HELPFILE InputBase shows.
struct RecordPreview {
  std::string text;    // for standard output, lines of at most 80 columns
  int marks = 0;       // things marked for the user's eye
  bool ended = false;  // a run would end before the last record shown
  int shown = 0;       // records shown
};

// The first `records` records a run over `input_base` with `help_file`
// would make, made by the run's own stages (the split, the record reading
// with its synchronisation, the extraction and conversions, the record
// rules and the writer of the chosen format) on a host that keeps every
// file it writes in memory: no numbered line file, log, output or change
// of the used-records database reaches the disk (the duplicate decision is
// not made). Each question of the run is answered yes. Per record: the
// lines it is read from and the keys, then per field its number and name,
// where it is cut, the report's text around the cut, and the value as the
// output format holds it; marked are a date replaced, a numeric field that
// is not a number, report text running on past a field's end or beginning
// before its start, a record line that looks like a page heading, lines
// skipped for keys that differ (and the end they bring), and, once the
// records are shown, each field empty in all of them. `choices` are the
// command line's, as a run takes them (the character sets among them).
RecordPreview PreviewRecords(Platform& host, const std::string& help_file,
                             const std::string& input_base, int records,
                             const OutputChoices& choices = {});

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_PREVIEW_H_
