/*
 * Adapts the help file's stage to the run: it passes references to parts of RunState in and stores
 * the answers there. ReadHelpFile chains the steps, and the confirmation at its end shows the
 * settings, help name and base name that the two steps before it filled.
 */
#include "driver/help_steps.h"

#include "driver/help_screen.h"
#include "helpfile/confirm_screen.h"
#include "helpfile/file_names.h"

namespace ferrule {

void ReadHelpSettings(RunState& run, HelpFileNotes* notes) {
  run.host.screen().SetTextAttr(kAttrNormal);
  run.help_name = DetermineHelpFileName(run.args, run.help_name, run.host, run.error);
  HelpScreen shown(run.host);
  HelpReading reading{WritableSettings(run), run.error, shown, run.help_name, run.help_line};
  // Calls the stage's overload, picked by its host and reading arguments. It fills the counts used
  // by the loops below, so the clearing has to follow it. Entries are numbered from 1.
  ReadHelpSettings(run.host, reading, notes);
  // A value of an earlier run never stands in a field or key of this one.
  for (int k = 1; k <= run.settings.opts.input_file_count; ++k)
    run.record.key_values[static_cast<size_t>(k)].clear();
  for (int i = 1; i <= run.settings.opts.field_count; ++i)
    run.record.values[static_cast<size_t>(i)].clear();
}

void DetermineBaseName(RunState& run) {
  RunNames names = DetermineBaseName(run.args.empty() ? "" : run.args[0], run.host, run.error);
  run.base_name = std::move(names.base_name);
  run.input_name = std::move(names.input_name);
  run.go_again = names.go_again;
}

void ReadHelpFile(RunState& run) {
  ReadHelpSettings(run);
  DetermineBaseName(run);
  ConfirmHelpFile(run.host, run.error,
                  {run.settings, run.help_name, run.base_name, run.choices.area_code});
}

}  // namespace ferrule
