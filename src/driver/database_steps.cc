#include "driver/database_steps.h"

#include "driver/host_notices.h"
#include "driver/run_log.h"
#include "dupdb/duplicate_decision.h"

namespace ferrule {

void OpenUsedDatabase(RunState& run, UsedDatabase& db) {
  OpenUsedDatabase(run.host, run.settings, run.input_name, db);
}

void CheckDuplicate(RunState& run, CurrentRecord& record, UsedDatabase& db) {
  RunLog log(run);
  HostNotices notices(run.host);
  const DecisionRecord rec{run.settings, record, run.counters.records_in, run.input_name, run.rerun,
                           log,          notices};
  CheckDuplicate(rec, db);
}

}  // namespace ferrule
