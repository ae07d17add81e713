#ifndef FERRULE_PLATFORM_DOS_PATH_H_
#define FERRULE_PLATFORM_DOS_PATH_H_

#include <string>
#include <string_view>

namespace ferrule {

// The host path of a DOS name: backslashes become slashes and a drive
// prefix is dropped, so C:\DATA\REP.TXT is /DATA/REP.TXT, C:REP.TXT and
// REP.TXT are relative to the current directory.
std::string HostPathOf(std::string_view dos_name);

// The DOS form of an absolute host path, on drive C: /tmp/x is C:\tmp\x.
std::string DosPathOf(std::string_view host_path);

// True when the host's file system takes no file of the DOS name
// `dos_name`: one of its components is longer than a name may be there
// (255 bytes), or the whole is longer than a path may be. Names are never
// cut to fit: a cut name is another file.
bool TooLongForHost(std::string_view dos_name);

// DOS file-search matching of one file name against the name part of a
// pattern: name and extension are matched apart, `?` takes one character or
// none at the end of its part, `*` takes the rest of its part. Letter case
// does not count.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_DOS_PATH_H_
