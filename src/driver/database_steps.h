#ifndef FERRULE_DRIVER_DATABASE_STEPS_H_
#define FERRULE_DRIVER_DATABASE_STEPS_H_

// The used-records database (dupdb/used_database.h) and the duplicate
// decision (dupdb/duplicate_decision.h) as the driver calls them: each
// hands the stage the parts of the run it uses and nothing else.

#include "driver/record_loop.h"
#include "driver/run_state.h"
#include "dupdb/used_database.h"

namespace ferrule {

// OpenUsedDatabase with the run's host, settings and input name.
void OpenUsedDatabase(RunState& run, UsedDatabase& db);

// CheckDuplicate on `record`, the record path's: its number (the records
// in), the input name, the re-run answer, the run's log as the reports'
// sink and the host's screen, speaker and clock as the notices' sink, the
// decision's rows left in `due` until the screen is to be seen.
void CheckDuplicate(RunState& run, CurrentRecord& record, UsedDatabase& db, DueScreen& due);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_DATABASE_STEPS_H_
