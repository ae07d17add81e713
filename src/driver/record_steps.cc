#include "driver/record_steps.h"

#include "input/record_reader.h"
#include "output/output_format.h"
#include "output/record_writer.h"
#include "output/workbook.h"

namespace ferrule {

void WriteRecord(RunState& run, CurrentRecord& record, OutputFormat format) {
  if (format == OutputFormat::kXlsx)
    return WriteWorkbookRow(run.files.book.get(), record, run.counters);
  FileRecordSink out(run.files.out.get(), run.choices.charset);
  FileRecordSink dup(run.files.dup.get(), run.choices.charset);
  WriteRecord(run.settings, record, run.counters, out, dup);
}

void ResetRecord(RunState& run) { ResetRecord(run.settings.opts.field_count, run.record); }

}  // namespace ferrule
