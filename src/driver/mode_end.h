#ifndef FERRULE_DRIVER_MODE_END_H_
#define FERRULE_DRIVER_MODE_END_H_

#include <functional>
#include <string>

namespace ferrule {

// How a mode of the command line ends, once the host it ran on is gone and
// the terminal is put back, so that nothing written then lands inside a
// drawn screen: its exit code, one line for standard error (none when
// empty), and what else it still has to write (`rest`, given the code and
// giving the exit code, for a write that fails).
struct ModeEnd {
  int code = 0;
  std::string message;
  std::function<int(int code)> rest;
};

}  // namespace ferrule

#endif  // FERRULE_DRIVER_MODE_END_H_
