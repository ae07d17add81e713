#ifndef FERRULE_PLATFORM_FILE_MAP_H_
#define FERRULE_PLATFORM_FILE_MAP_H_

// Read-only maps of open files (HostFile::Map) for the host's own files.

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace ferrule {

// Maps the first `size` bytes of the open file `fd`. Refuses a size beyond
// the file's end with kDosInvalidAccess; other failures are kDosNotEnoughMemory.
//
// Should the file be cut shorter while mapped (another program; the
// database's lock keeps out only this one), touching a page past its new
// end would end the process with SIGBUS. A handler for SIGBUS, set up with
// the first map, puts zero pages in place of the rest of that map and marks
// it cut; a SIGBUS from anywhere else goes on to the action that was there.
int MapFileBytes(int fd, uint64_t size, std::unique_ptr<HostMap>* map);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_FILE_MAP_H_
