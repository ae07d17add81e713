#ifndef FERRULE_CORE_RUN_COUNTERS_H_
#define FERRULE_CORE_RUN_COUNTERS_H_

#include <cstdint>

namespace ferrule {

// The counters of a run. 32-bit, so that large reports count right.
struct Counters {
  int32_t records_in = 0;
  int32_t records_out = 0;
  int32_t dups_count = -1;  // -1: no duplicates file; 0 or more: it is open
  int32_t expected_count = 0;
};

}  // namespace ferrule

#endif  // FERRULE_CORE_RUN_COUNTERS_H_
