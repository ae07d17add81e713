#ifndef FERRULE_PLATFORM_RERAISE_H_
#define FERRULE_PLATFORM_RERAISE_H_

#include <signal.h>

#include <cstring>

namespace ferrule {

// From a handler of `sig`: puts the signal's default action back and raises
// it again, so the process ends as it would have without the handler (a
// crash signal's core dump, the shell's report). Async-signal-safe.
inline void ReraiseWithDefaultAction(int sig) {
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_RERAISE_H_
