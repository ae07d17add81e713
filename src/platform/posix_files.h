#ifndef FERRULE_PLATFORM_POSIX_FILES_H_
#define FERRULE_PLATFORM_POSIX_FILES_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace ferrule {

// The host's files seen the DOS way; shared by the terminal host and the
// scripted host. Relative names resolve against `base_dir` (the process's
// current directory when empty).
class PosixFiles {
 public:
  explicit PosixFiles(std::string base_dir = {});

  int Open(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file);
  int Delete(std::string_view name);
  int Rename(std::string_view from, std::string_view to);
  std::vector<std::string> Find(std::string_view pattern, size_t limit);
  std::string CurrentDirectory();

  // The host path a DOS name stands for, with the letter-case fallback for
  // names that exist only in another case.
  std::string Resolve(std::string_view name);

 private:
  std::string base_dir_;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_POSIX_FILES_H_
