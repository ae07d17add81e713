#include "driver/database_steps.h"

#include <span>

#include "driver/run_log.h"
#include "dupdb/duplicate_decision.h"

namespace ferrule {

namespace {

// The decision's notices on the run's host, with its rows left due until
// the screen is to be seen (EndOfRecord and ShowDueScreen write them): a
// decision that pauses, a signal and any other use of the screen write
// what is due first, so that the host shows what it showed when every
// record wrote its rows at once.
class DueNotices final : public DecisionNotices {
 public:
  DueNotices(RunState& run, DueScreen& due) : run_(run), due_(due) {}
  Screen& screen() override {
    ShowDueScreen(run_, due_);
    return run_.host.screen();
  }
  void Sound(std::span<const Tone> tones) override {
    ShowDueScreen(run_, due_);
    run_.host.Sound(tones);
  }
  void Pause(int ms) override {
    ShowDueScreen(run_, due_);
    run_.host.Pause(ms);
  }
  void ShowDecision(const UsedDatabase& db) override {
    if (!db.open) return;
    if (DecisionPauses(db)) return ferrule::ShowDecision(*this, db);
    due_.decision.Take(db);
    due_.decision_due = true;
    due_.decision_of = run_.counters.records_in;
  }

 private:
  RunState& run_;
  DueScreen& due_;
};

}  // namespace

void OpenUsedDatabase(RunState& run, UsedDatabase& db) {
  OpenUsedDatabase(run.host, run.settings, run.input_name, db);
}

void CheckDuplicate(RunState& run, CurrentRecord& record, UsedDatabase& db, DueScreen& due) {
  RunLog log(run);
  DueNotices notices(run, due);
  const DecisionRecord rec{run.settings, record, run.counters.records_in, run.input_name, run.rerun,
                           log,          notices};
  CheckDuplicate(rec, db);
}

}  // namespace ferrule
