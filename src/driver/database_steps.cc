#include "driver/database_steps.h"

#include "driver/run_log.h"
#include "dupdb/duplicate_decision.h"

namespace ferrule {

namespace {

// The decision's notices on the run's host.
class HostNotices final : public DecisionNotices {
 public:
  explicit HostNotices(Platform& host) : host_(host) {}
  Screen& screen() override { return host_.screen(); }
  void Sound(std::span<const Tone> tones) override { host_.Sound(tones); }
  void Pause(int ms) override { host_.Pause(ms); }

 private:
  Platform& host_;
};

}  // namespace

void OpenUsedDatabase(RunState& run, UsedDatabase& db) {
  OpenUsedDatabase(run.host, run.settings, run.input_name, db);
}

void CheckDuplicate(RunState& run, UsedDatabase& db) { CheckDuplicate(run, run.record, db); }

void CheckDuplicate(RunState& run, CurrentRecord& record, UsedDatabase& db) {
  RunLog log(run);
  HostNotices notices(run.host);
  const DecisionRecord rec{run.settings, record, run.counters.records_in, run.input_name, run.rerun,
                           log,          notices};
  CheckDuplicate(rec, db);
}

}  // namespace ferrule
