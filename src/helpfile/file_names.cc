/*
 * Turns the command-line arguments into the names a run works with and stores them in the
 * RunState. The path helpers take directory, base name and extension apart; the two Determine
 * functions build on them and hand a name with an asterisk to SelectFile, where the user chooses a
 * file. DetermineBaseName has to set base_name before input_name, which is derived from it.
 */
#include "helpfile/file_names.h"

#include "core/run_console.h"

namespace ferrule {

namespace {

bool Contains(std::string_view text, char ch) { return text.find(ch) != std::string_view::npos; }

// Where the name's last component begins: after its last backslash or
// slash, or its drive. A full stop in a directory name is no extension.
size_t LastComponent(std::string_view name) {
  const size_t end = name.find_last_of("\\/:");
  return end == std::string_view::npos ? 0 : end + 1;
}

bool HasExtension(std::string_view name) {
  return name.find('.', LastComponent(name)) != std::string_view::npos;
}

// `name` cut before the first full stop of its last component.
std::string BeforeFirstStop(std::string_view name) {
  // Without a full stop find gives npos, and substr then keeps the whole name.
  return std::string(name.substr(0, name.find('.', LastComponent(name))));
}

// A missing argument counts as empty text, so a run without arguments gets an empty base name.
std::string Argument(const RunState& run, size_t i) {
  return i < run.args.size() ? run.args[i] : "";
}

}  // namespace

std::string DirectoryOf(RunState& run, std::string_view path) {
  std::string_view p = path;
  std::string d;
  if (p.size() >= 2 && p[1] == ':') {
    d = p.substr(0, 2);
    p.remove_prefix(2);
  } else {
    d = run.host.CurrentDirectory();
    if (Contains(p, '\\')) d = d.substr(0, 2);
  }
  for (size_t slash = p.find('\\'); slash != std::string_view::npos; slash = p.find('\\')) {
    d += p.substr(0, slash + 1);
    p.remove_prefix(slash + 1);
  }
  if (d.empty() || d.back() != '\\') d += '\\';
  return d;
}

std::string BaseNameOf(std::string_view path) {
  size_t dir_end = path.find_last_of("\\/:");
  std::string_view rest = dir_end == std::string_view::npos ? path : path.substr(dir_end + 1);
  // Only the last extension goes: a name such as REP.A.B becomes REP.A.
  std::string_view name = rest.substr(0, rest.rfind('.'));
  return Cut(ToUpperCase(name), 8);
}

std::string InputNameOf(std::string_view arg) {
  return BaseNameOf(BeforeFirstStop(Cut(arg, kMaxFileName)));
}

void DetermineHelpFileName(RunState& run) {
  if (run.args.size() >= 2) run.help_name = Cut(run.args[1], kMaxFileName);
  // The extension is added before the asterisk test, so a bare * is searched for as *.INI.
  if (!HasExtension(run.help_name)) run.help_name = Cut(run.help_name + ".INI", kMaxFileName);
  if (Contains(run.help_name, '*')) run.help_name = SelectFile(run, run.help_name);
}

void DetermineBaseName(RunState& run) {
  std::string arg = Cut(Argument(run, 0), kMaxFileName);
  if (Contains(arg, '*')) {
    run.go_again = true;
    std::string pattern = arg;
    // REP* is searched for as REP*.*; the chosen C:\WORK\REPORT.STD then loses its extension
    // again.
    if (!HasExtension(pattern)) pattern = Cut(pattern + ".*", kMaxFileName);
    run.base_name = BeforeFirstStop(SelectFile(run, pattern));
  } else {
    run.go_again = false;
    run.base_name = BeforeFirstStop(arg);
  }
  run.input_name = BaseNameOf(run.base_name);
}

}  // namespace ferrule
