#include "helpfile/file_names.h"

#include "core/text_ops.h"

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

}  // namespace

std::string DirectoryOf(std::string_view path, std::string_view current_directory) {
  std::string_view p = path;
  std::string d;
  if (p.size() >= 2 && p[1] == ':') {
    d = p.substr(0, 2);
    p.remove_prefix(2);
  } else {
    d = current_directory;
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

std::string InputNameOf(std::string_view arg) { return BaseNameOf(BeforeFirstStop(arg)); }

std::string DetermineHelpFileName(const std::vector<std::string>& args, std::string_view previous,
                                  Platform& host, ConsoleError& error) {
  // Names are taken whole: one cut to fit would be another file. A name the
  // host cannot take is refused by the opening that follows.
  std::string name = args.size() >= 2 ? args[1] : std::string(previous);
  if (!HasExtension(name)) name += ".INI";
  if (Contains(name, '*')) name = SelectFile(host, error, name);
  return name;
}

RunNames DetermineBaseName(std::string_view arg, Platform& host, ConsoleError& error) {
  const std::string given(arg);
  RunNames names;
  if (Contains(given, '*')) {
    names.go_again = true;
    std::string pattern = given;
    if (!HasExtension(pattern)) pattern += ".*";
    names.base_name = BeforeFirstStop(SelectFile(host, error, pattern));
  } else {
    names.base_name = BeforeFirstStop(given);
  }
  names.input_name = BaseNameOf(names.base_name);
  return names;
}

}  // namespace ferrule
