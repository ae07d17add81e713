/*
 * Translates names between DOS and host form and matches DOS search patterns, working on the text
 * alone without asking the file system. Wildcard matching splits pattern and name at the last dot
 * and compares the halves separately. The length check measures the result of HostPathOf, so a
 * drive prefix does not count.
 */
#include "platform/dos_path.h"

#include <cctype>
#include <climits>

namespace ferrule {

std::string HostPathOf(std::string_view dos_name) {
  if (dos_name.size() >= 2 && dos_name[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(dos_name[0])))
    dos_name.remove_prefix(2);
  std::string out(dos_name);
  for (char& ch : out)
    if (ch == '\\') ch = '/';
  return out;
}

std::string DosPathOf(std::string_view host_path) {
  std::string out = "C:";
  for (char ch : host_path) out += ch == '/' ? '\\' : ch;
  if (out.size() == 2) out += '\\';
  return out;
}

namespace {

void SplitNameExt(std::string_view s, std::string_view* name, std::string_view* ext) {
  size_t dot = s.rfind('.');
  // No dot means an empty extension, which a pattern extension of * still accepts.
  if (dot == std::string_view::npos) {
    *name = s;
    *ext = {};
  } else {
    *name = s.substr(0, dot);
    *ext = s.substr(dot + 1);
  }
}

bool MatchPart(std::string_view pat, std::string_view s) {
  size_t i = 0;
  for (; i < pat.size(); ++i) {
    char p = pat[i];
    // Whatever follows the star in this part is ignored: R*T matches RX as well as REPORT.
    if (p == '*') return true;
    if (i >= s.size()) {
      // Past the end of the name only `?` (and `*`) still match.
      if (p != '?') return false;
      continue;
    }
    if (p != '?' && std::toupper(static_cast<unsigned char>(p)) !=
                        std::toupper(static_cast<unsigned char>(s[i])))
      return false;
  }
  // Characters left over mean no match: REP? against REP12 ends with i at 4 of 5.
  return i >= s.size();
}

}  // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pn, pe, nn, ne;
  SplitNameExt(pattern, &pn, &pe);
  SplitNameExt(name, &nn, &ne);
  return MatchPart(pn, nn) && MatchPart(pe, ne);
}

bool TooLongForHost(std::string_view dos_name) {
  const std::string path = HostPathOf(dos_name);
  // PATH_MAX counts the terminating null, so a path of exactly that length is already too long.
  if (path.size() >= PATH_MAX) return true;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash - start > NAME_MAX) return true;
    start = slash + 1;
  }
  return false;
}

}  // namespace ferrule
