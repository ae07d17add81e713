#ifndef FERRULE_PLATFORM_WORKER_POOL_H_
#define FERRULE_PLATFORM_WORKER_POOL_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/mutex.h"
#include "platform/thread_annotations.h"

namespace ferrule {

// Threads that share out the items of one job at a time: `Start` hands
// them the job and returns at once; `Finish` has the calling thread work
// on what is left and returns once every item is done. The threads are
// started by the first job, so a program that never hands one over costs
// none. A job wakes one sleeping thread, and each thread that finds enough
// items left for another wakes one more: no more threads run than the work
// keeps busy, and the caller pays for one wake a job at most.
// Items are taken a few at a time in order, each by one thread. An item
// that throws ends its job: the items not yet begun are dropped, and
// `Finish` throws what the first one threw once the others under way end.
class WorkerPool {
 public:
  // `threads` beside the calling thread (0: the caller does every item).
  explicit WorkerPool(int threads) : wanted_(threads < 0 ? 0 : threads) {}
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Waits for the items under way, leaves the rest of the job undone, and
  // ends the threads.
  ~WorkerPool() FERRULE_EXCLUDES(mutex_);

  // Items 0 to count - 1 of `item`. REQUIRES: no job under way.
  void Start(std::function<void(size_t)> item, size_t count) FERRULE_EXCLUDES(mutex_);
  // REQUIRES: a job started.
  void Finish() FERRULE_EXCLUDES(mutex_);

 private:
  // One job: each thread that takes part holds it, so a thread still
  // leaving a finished job never takes an item of the next one.
  struct Job {
    std::function<void(size_t)> item;
    size_t count = 0;
    std::atomic<size_t> next{0};
    std::atomic<size_t> left{0};  // items not yet finished or dropped
    std::atomic<bool> failed{false};
  };
  void Loop() FERRULE_EXCLUDES(mutex_);
  // Works on items of `job` until none is left to take.
  void TakeItems(Job& job) FERRULE_EXCLUDES(mutex_);
  // The job after job number `seen`, once there is one; null at the end.
  std::shared_ptr<Job> NextJob(unsigned& seen) FERRULE_EXCLUDES(mutex_);

  const int wanted_;
  std::vector<std::thread> threads_;  // the caller's alone
  Mutex mutex_;
  std::condition_variable work_;  // a new job, or the end
  std::condition_variable done_;  // the last item of a job finished
  std::shared_ptr<Job> job_ FERRULE_GUARDED_BY(mutex_);
  // What the first item of the job that threw threw.
  std::exception_ptr fault_ FERRULE_GUARDED_BY(mutex_);
  // Counts the jobs started (written under mutex_), so that a thread takes
  // part in each once; read unlocked by threads that wait for the next.
  std::atomic<unsigned> jobs_started_{0};
  // Threads waiting on work_: changed under mutex_, read unlocked by the
  // threads that wake them.
  std::atomic<int> asleep_{0};
  bool finishing_ FERRULE_GUARDED_BY(mutex_) = false;  // the caller waits on done_
  bool stopping_ FERRULE_GUARDED_BY(mutex_) = false;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_WORKER_POOL_H_
