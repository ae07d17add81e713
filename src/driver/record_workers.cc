/*
 * Clamps the core count, so zero or fewer still gives one thread.
 */
#include "driver/record_workers.h"

#include <algorithm>

namespace ferrule {

int DefaultRecordThreads(int cores) { return std::clamp(cores, 1, kMostDefaultThreads); }

}  // namespace ferrule
