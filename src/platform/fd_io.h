#ifndef FERRULE_PLATFORM_FD_IO_H_
#define FERRULE_PLATFORM_FD_IO_H_

#include <string_view>

namespace ferrule {

// Writes all of `bytes` to the descriptor, through short writes and
// interrupted ones, waiting for room on a non-blocking one. False with errno
// set when the descriptor takes no more.
bool WriteAll(int fd, std::string_view bytes);

// True when the descriptor is a pipe or socket whose reader went away (its
// writes fail with EPIPE), for a write that failed where errno no longer
// says why: through a stream's buffer.
bool ReaderGone(int fd);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_FD_IO_H_
