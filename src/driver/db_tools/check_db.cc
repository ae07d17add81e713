#include "driver/db_tools/check_db.h"

#include <cstdio>
#include <string_view>

#include "output/charset.h"

namespace ferrule {

namespace {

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
  CheckFinding finding;
  check.code = CheckOrRepairDb(host, db_path, repair, &check.report, &check.error_line, &finding);
  check.problem = finding.problem;
  // A check that listed no problem is named by the file it looked at last,
  // as the report ends with it; a refusal that names no file, by the
  // database.
  if (!finding.problem_file.empty())
    check.problem_file = finding.problem_file;
  else if (finding.problem.empty() && !finding.last_file.empty())
    check.problem_file = finding.last_file;
  else
    check.problem_file = std::string(db_path);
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
