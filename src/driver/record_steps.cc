#include "driver/record_steps.h"

#include "driver/run_log.h"
#include "fields/extract_fields.h"
#include "fields/record_rules.h"
#include "fields/rule_fields.h"
#include "input/record_reader.h"
#include "output/output_format.h"
#include "output/record_writer.h"
#include "output/workbook.h"

namespace ferrule {

void ExtractFields(RunState& run) {
  RunLog log(run);
  ExtractFields(run.settings, run.choices.four_digit_years, run.choices.area_code,
                run.listing_lines.group_line, run.record, run.counters.records_in, log);
}

void ApplyRecordRules(RunState& run) {
  RunLog log(run);
  RuleRecord rec{run.settings, run.record, run.counters.records_in, run.input_name, run.host, log};
  ApplyRecordRules(rec);
}

void WriteRecord(RunState& run) { WriteRecord(run, run.record); }

void WriteRecord(RunState& run, CurrentRecord& record) {
  if (FormatOf(run.settings.opts.output_ext) == OutputFormat::kXlsx)
    return WriteWorkbookRow(run.files.book.get(), record, run.counters);
  FileRecordSink out(run.files.out.get(), run.choices.charset);
  FileRecordSink dup(run.files.dup.get(), run.choices.charset);
  WriteRecord(run.settings, record, run.counters, out, dup);
}

void ResetRecord(RunState& run) { ResetRecord(run.settings.opts.field_count, run.record); }

}  // namespace ferrule
