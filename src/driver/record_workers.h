#ifndef FERRULE_DRIVER_RECORD_WORKERS_H_
#define FERRULE_DRIVER_RECORD_WORKERS_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ferrule {

// Threads that share out the items of one job at a time: `Start` hands
// them the job and returns at once; `Finish` has the calling thread work
// on what is left and returns once every item is done. The threads are
// started by the first job, so a run that never hands one over costs none.
// A job wakes one sleeping thread, and each thread that finds enough items
// left for another wakes one more: no more threads run than the work
// keeps busy, and the caller pays for one wake a job at most.
// Items are taken a few at a time in order, each by one thread; an item
// must not throw.
// The threads a run uses for its records when none are asked for, given
// the cores it may use. One thread, the ordered one, reads, decides and
// writes every record, and bounds the run: beyond a few, further threads
// only add wakes, and on cores other programs keep busy a thread that is put
// off holds up the ordered thread waiting for its records, so that all
// cores ran slower than four. So one a core, at most kMostDefaultThreads.
// (Fewer on a loaded machine was slower still: the load is the machine's,
// not that of the cores the run may use, and two threads beat one even so.)
constexpr int kMostDefaultThreads = 4;
int DefaultRecordThreads(int cores);

class RecordWorkers {
 public:
  // `threads` beside the calling thread (0: the caller does every item).
  explicit RecordWorkers(int threads) : wanted_(threads < 0 ? 0 : threads) {}
  RecordWorkers(const RecordWorkers&) = delete;
  RecordWorkers& operator=(const RecordWorkers&) = delete;
  // Waits for the items under way, leaves the rest of the job undone, and
  // ends the threads.
  ~RecordWorkers();

  // Items 0 to count - 1 of `item`. REQUIRES: no job under way.
  void Start(std::function<void(size_t)> item, size_t count);
  // REQUIRES: a job started.
  void Finish();

 private:
  // One job: each thread that takes part holds it, so a thread still
  // leaving a finished job never takes an item of the next one.
  struct Job {
    std::function<void(size_t)> item;
    size_t count = 0;
    std::atomic<size_t> next{0};
    std::atomic<size_t> left{0};  // items not yet finished
  };
  void Loop();
  // Works on items of `job` until none is left to take.
  void TakeItems(Job& job);
  // The job after job number `seen`, once there is one; null at the end.
  std::shared_ptr<Job> NextJob(unsigned& seen);

  const int wanted_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable work_;  // a new job, or the end
  std::condition_variable done_;  // the last item of a job finished
  std::shared_ptr<Job> job_;      // under mutex_
  // Counts the jobs started (written under mutex_), so that a thread takes
  // part in each once; read unlocked by threads that wait for the next.
  std::atomic<unsigned> jobs_started_{0};
  // Threads waiting on work_: changed under mutex_, read unlocked by the
  // threads that wake them.
  std::atomic<int> asleep_{0};
  bool finishing_ = false;  // the caller waits on done_; under mutex_
  bool stopping_ = false;   // under mutex_
};

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RECORD_WORKERS_H_
