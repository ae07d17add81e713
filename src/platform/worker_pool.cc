#include "platform/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace ferrule {

namespace {

// Items a thread takes at once: enough that taking them costs little
// beside the work, few enough that the threads end a job together.
constexpr size_t kItemsTaken = 16;
// Items left that make a thread wake another.
constexpr size_t kItemsForAnother = 4 * kItemsTaken;
// How long the caller looks for the end of a job before it sleeps: the
// last items are done within a fraction of this, and the thread that ends
// the job would otherwise have to wake it with a system call.
constexpr auto kCallerSpin = std::chrono::microseconds(50);
// How long a thread looks for the next job before it sleeps: long enough
// to take a job that comes at once, short enough that the threads that no
// job needs leave the cores to others.
constexpr auto kWorkerSpin = std::chrono::microseconds(5);

// Waits up to `spin` for `ready`, without sleeping.
template <typename Ready>
bool SpinFor(std::chrono::microseconds spin, Ready ready) {
  const auto until = std::chrono::steady_clock::now() + spin;
  for (int i = 1;; ++i) {
    if (ready()) return true;
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
  }
}

}  // namespace

WorkerPool::~WorkerPool() {
  {
    MutexLock lock(mutex_);
    // What is left of a job under way is not done: its items are dropped.
    if (job_) job_->next.store(job_->count);
    stopping_ = true;
    jobs_started_.fetch_add(1);
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Start(std::function<void(size_t)> item, size_t count) {
  auto job = std::make_shared<Job>();
  job->item = std::move(item);
  job->count = count;
  job->left.store(count);
  bool wake;
  {
    MutexLock lock(mutex_);
    job_ = std::move(job);
    fault_ = nullptr;
    jobs_started_.fetch_add(1);
    wake = asleep_.load() > 0;
  }
  if (threads_.empty())
    for (int i = 0; i < wanted_; ++i) threads_.emplace_back([this] { Loop(); });
  if (wake) work_.notify_one();
}

void WorkerPool::Finish() {
  std::shared_ptr<Job> job;
  {
    MutexLock lock(mutex_);
    job = job_;
  }
  TakeItems(*job);
  std::exception_ptr fault;
  if (!SpinFor(kCallerSpin, [&] { return job->left.load() == 0; })) {
    MutexLock lock(mutex_);
    finishing_ = true;
    while (job->left.load() != 0) mutex_.Await(done_);
    finishing_ = false;
  }
  if (!job->failed.load()) return;
  {
    MutexLock lock(mutex_);
    fault = std::exchange(fault_, nullptr);
  }
  std::rethrow_exception(fault);
}

void WorkerPool::TakeItems(Job& job) {
  for (;;) {
    const size_t first = job.next.fetch_add(kItemsTaken);
    if (first >= job.count) return;
    const size_t end = std::min(job.count, first + kItemsTaken);
    // A wake that comes as a thread goes to sleep may be lost: the caller
    // then does those items itself.
    if (job.count - end >= kItemsForAnother && asleep_.load() > 0) work_.notify_one();
    // After a fault the items are counted off undone.
    if (!job.failed.load(std::memory_order_relaxed)) {
      try {
        for (size_t i = first; i < end; ++i) job.item(i);
      } catch (...) {
        MutexLock lock(mutex_);
        if (!job.failed.exchange(true)) fault_ = std::current_exception();
      }
    }
    if (job.left.fetch_sub(end - first) == end - first) {
      // The last items: the caller may be asleep waiting for them.
      MutexLock lock(mutex_);
      if (finishing_) done_.notify_all();
    }
  }
}

std::shared_ptr<WorkerPool::Job> WorkerPool::NextJob(unsigned& seen) {
  SpinFor(kWorkerSpin, [&] { return jobs_started_.load() != seen; });
  MutexLock lock(mutex_);
  ++asleep_;
  while (!stopping_ && jobs_started_.load() == seen) mutex_.Await(work_);
  --asleep_;
  if (stopping_) return nullptr;
  seen = jobs_started_.load();
  return job_;
}

void WorkerPool::Loop() {
  unsigned seen = 0;
  while (std::shared_ptr<Job> job = NextJob(seen)) TakeItems(*job);
}

}  // namespace ferrule
