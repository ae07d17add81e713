// The labels of the decision's states and the duplicate report in the
// exception log.

#include <array>
#include <string>

#include "core/run_console.h"
#include "dupdb/duplicate_decision.h"

namespace ferrule {

namespace {

constexpr std::string_view kUnknown = "UNKNOWN...UNKNOWN...";
constexpr size_t kOldColumn = 34;  // room of the OLD column
// Limits the message alone. The dots and the state's label come after the cut, so the finished
// line can be longer and the label is never lost.
constexpr size_t kMaxMessage = 80;

struct Labels {
  std::string_view screen;
  std::string_view log;
};

// By state, 1 to 11.
constexpr std::array<Labels, 12> kLabels{{
    {kUnknown, ""},
    {"Do NOT Have", "Not Have"},
    {"Match1", "Match1"},
    {"Match2", "Match2"},
    {"Already Have", "Do Have"},
    {"Dup Vin", "Dup Vin"},
    {"Dup Deal", "Dup Deal"},
    {"DUP ID", "Dup Id"},
    {"DUPLICATE VIN & DEAL", "Vin Deal"},
    {"DUPLICATE VIN & ID", "Vin ID"},
    {"DUPLICATE DEAL & ID", "Deal ID"},
    {kUnknown, ""},
}};

// A state outside 1 to 11 gets entry 0, the unknown label with an empty log text. The range is
// tested before the cast, since a negative state would turn into a huge index.
const Labels& LabelsOf(int state) {
  if (state < 1 || state >= static_cast<int>(kLabels.size())) return kLabels[0];
  return kLabels[static_cast<size_t>(state)];
}

// Cuts as well as pads, so that neither a long nor a short old value moves the new column.
std::string Column(const std::string& text) {
  std::string out = Cut(text, kOldColumn);
  out.resize(kOldColumn, ' ');
  return out;
}

}  // namespace

std::string_view ScreenLabel(int state) { return LabelsOf(state).screen; }
std::string_view LogLabel(int state) { return LabelsOf(state).log; }

void WriteDuplicateReport(RunState& run, UsedDatabase& db, std::string_view message) {
  // Without a log there is no report, and log_used stays as it was.
  if (!run.files.log) return;
  TextWriter& log = *run.files.log;
  const UsedRecord& old = db.old_record;
  const UsedRecord& rec = db.new_record;
  log.WriteLine();
  log.WriteLine(Cut(message, kMaxMessage) + "....: " + std::string(LogLabel(db.match_state)));
  // The heading is 16 characters and 32 blanks, 48 in all. A row has a label of 7, the old column
  // of 34 and a label of 7 again, so "New Record" stands right above the new values.
  log.WriteLine("      OLD Record" + std::string(32, ' ') + "New Record");
  const struct {
    std::string_view label;
    const std::string& old_value;
    const std::string& new_value;
  } kRows[] = {
      {"From : ", old.from, rec.from}, {"ID   : ", old.id, rec.id},
      {"VIN  : ", old.vin, rec.vin},   {"Deal : ", old.deal, rec.deal},
      {"Name : ", old.name, rec.name},
  };
  for (const auto& row : kRows) {
    std::string line(row.label);
    line += Column(row.old_value);
    line += row.label;
    line += row.new_value;
    log.WriteLine(line);
  }
  run.log_used = true;
}

}  // namespace ferrule
