#ifndef FERRULE_TESTS_SUPPORT_BYTES_FILE_H_
#define FERRULE_TESTS_SUPPORT_BYTES_FILE_H_

#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace ferrule::testing {

// An open file that holds `bytes` (a copy) and is only read: for a stage
// that takes an open file, tested without a host, and for the fuzz targets.
std::unique_ptr<HostFile> FileOver(std::string_view bytes);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_BYTES_FILE_H_
