#ifndef FERRULE_DRIVER_RECORD_WORKERS_H_
#define FERRULE_DRIVER_RECORD_WORKERS_H_

namespace ferrule {

// The threads a run uses for its records when none are asked for, given
// the cores it may use. One thread, the ordered one, reads, decides
// and writes every record, and bounds the run: beyond a few, further threads
// only add wakes, and on cores other programs keep busy a thread that is put
// off holds up the ordered thread waiting for its records, so that all
// cores ran slower than four. So one a core, at most kMostDefaultThreads.
// (Fewer on a loaded machine was slower still: the load is the machine's,
// not that of the cores the run may use, and two threads beat one even so.)
constexpr int kMostDefaultThreads = 4;
int DefaultRecordThreads(int cores);

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_WORKERS_H_
