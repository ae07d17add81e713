#include "driver/db_tools/check_db.h"

#include <cstdio>
#include <string_view>

#include "output/charset.h"

namespace ferrule {

namespace {

// Why a repair was not done, from its line of the report: a text whole in
// itself ("HAVEUSED.DBT: a symbolic link; ..."), empty for any other line.
std::string RepairNotDone(const std::string& line) {
  if (constexpr std::string_view kNotDone = "Repair: not done: "; line.starts_with(kNotDone))
    return line.substr(kNotDone.size());
  if (line.starts_with("Repair: cannot place "))
    return line.substr(std::string_view("Repair: ").size());
  return "";
}

// The report's first problem, and the file it names last before it: the
// last word of each line that is not indented. A report that lists none
// after a repair refused has that refusal for its problem, its file what
// comes before the first ": ", so that the tool's line gives its text as
// it is.
void FindFirstProblem(DatabaseCheck& check) {
  const std::string& report = check.report;
  std::string refused;
  for (size_t start = 0; start < report.size();) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(start, end - start);
    start = end + 1;
    if (refused.empty()) refused = RepairNotDone(line);
    if (!line.empty() && line[0] != ' ') {
      check.problem_file = line.substr(line.rfind(' ') + 1);
    } else if (const size_t at = line.find("PROBLEM: "); at != std::string::npos) {
      check.problem = line.substr(at + 9);
      return;
    }
  }
  if (refused.empty()) return;
  const size_t colon = refused.find(": ");
  if (colon == std::string::npos) {
    check.problem = refused;
  } else {
    check.problem_file = refused.substr(0, colon);
    check.problem = refused.substr(colon + 2);
  }
}

// The one line of a check that did not find the database sound.
std::string NotSoundLine(const DatabaseCheck& check, const std::string& path, bool repair) {
  std::string text = "ferrule: " + check.problem_file + ": " +
                     (check.problem.empty() ? "not sound" : check.problem);
  if (check.code == 1 && !repair)
    text += "; ferrule --repair-db " + path + " rebuilds the index files";
  return text + " (exit " + std::to_string(check.code) + ")";
}

}  // namespace

DatabaseCheck CheckOrRepairDb(Platform& host, std::string_view db_path, bool repair) {
  DatabaseCheck check;
  check.code = CheckOrRepairDb(host, db_path, repair, &check.report, &check.error_line);
  check.problem_file = std::string(db_path);
  FindFirstProblem(check);
  return check;
}

ModeEnd RunCheckDb(const CommandLine& cl, Platform& host) {
  const bool repair = cl.mode == CommandLine::Mode::kRepairDb;
  const DatabaseCheck check = CheckOrRepairDb(host, cl.check_db, repair);
  std::fputs(ToOutputCharset(check.report, cl.choices.charset).c_str(), stdout);
  std::string error_line = check.error_line;
  if (check.code != 0 && error_line.empty()) error_line = NotSoundLine(check, cl.check_db, repair);
  if (!error_line.empty()) std::fprintf(stderr, "%s\n", error_line.c_str());
  return ModeEnd{check.code, "", nullptr};
}

}  // namespace ferrule
