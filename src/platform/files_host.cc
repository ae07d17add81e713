/*
 * Reads the /proc/self/exe link to find the running binary and gives its path as a DOS name.
 */
#include "platform/files_host.h"

#include <unistd.h>

#include "platform/dos_path.h"

namespace ferrule {

std::string FilesHost::ProgramPath() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  return DosPathOf(std::string_view(buf, static_cast<size_t>(n)));
}

}  // namespace ferrule
