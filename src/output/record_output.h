#ifndef FERRULE_OUTPUT_RECORD_OUTPUT_H_
#define FERRULE_OUTPUT_RECORD_OUTPUT_H_

#include <string>
#include <string_view>

#include "core/record.h"
#include "core/run_counters.h"

namespace ferrule {

// The writer of a run's records in the one format its output extension
// chose, made when the output files open (OpenOutputFiles) and held with
// them: the record path writes through it and never asks which format it
// writes. One call a record, none a field.
class RecordOutput {
 public:
  virtual ~RecordOutput() = default;

  // The record to the file, or the workbook's sheet, its flags name,
  // counted in that target's counter; nothing at all with the
  // write-record flag off (output/record_writer.h says the target).
  virtual void WriteRecord(CurrentRecord& record, Counters& counters) = 0;

  // The record's text made ahead, on any thread, on many at once, into
  // `text` (added to what it holds): what WriteRecord would write, without
  // the choice of target and the counting. MRG and LTX change the values
  // as they make it, as WriteRecord does.
  virtual void MakeRecordText(CurrentRecord& record, std::string& text) const = 0;

  // Writes `text`, made by MakeRecordText from the same record, as
  // WriteRecord would have written the record: to the same target,
  // counted the same, and not at all with the write-record flag off. The
  // write, and a disk's refusal, come here.
  virtual void PutRecordText(std::string_view text, const CurrentRecord& record,
                             Counters& counters) = 0;

  // True when making the text leaves the values as they are and it can be
  // made again (DIF and ASC): it may then be made before the duplicate
  // decision, and made anew for the few records the decision gives a field
  // a new value.
  virtual bool CanRemakeText() const = 0;

  // At the end of the run, before the output files are finished: what the
  // output writes of its own. The workbook ends its sheets, writes its
  // other parts and closes (or erases) its file; the text formats write
  // into the run's output and duplicates files, which FinishOutputFiles
  // frames and closes, and have nothing to do.
  virtual void Finish(const Counters& counters) = 0;
};

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_RECORD_OUTPUT_H_
