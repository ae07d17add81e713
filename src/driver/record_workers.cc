#include "driver/record_workers.h"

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

int DefaultRecordThreads(int cores) { return std::clamp(cores, 1, kMostDefaultThreads); }

RecordWorkers::~RecordWorkers() {
  {
    std::unique_lock lock(mutex_);
    // What is left of a job under way is not done: its items are dropped.
    if (job_) job_->next.store(job_->count);
    stopping_ = true;
    jobs_started_.fetch_add(1);
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void RecordWorkers::Start(std::function<void(size_t)> item, size_t count) {
  auto job = std::make_shared<Job>();
  job->item = std::move(item);
  job->count = count;
  job->left.store(count);
  bool wake;
  {
    std::unique_lock lock(mutex_);
    job_ = std::move(job);
    jobs_started_.fetch_add(1);
    wake = asleep_.load() > 0;
  }
  if (threads_.empty())
    for (int i = 0; i < wanted_; ++i) threads_.emplace_back([this] { Loop(); });
  if (wake) work_.notify_one();
}

void RecordWorkers::Finish() {
  std::shared_ptr<Job> job;
  {
    std::unique_lock lock(mutex_);
    job = job_;
  }
  TakeItems(*job);
  if (SpinFor(kCallerSpin, [&] { return job->left.load() == 0; })) return;
  std::unique_lock lock(mutex_);
  finishing_ = true;
  done_.wait(lock, [&] { return job->left.load() == 0; });
  finishing_ = false;
}

void RecordWorkers::TakeItems(Job& job) {
  for (;;) {
    const size_t first = job.next.fetch_add(kItemsTaken);
    if (first >= job.count) return;
    const size_t end = std::min(job.count, first + kItemsTaken);
    // A wake that comes as a thread goes to sleep may be lost: the caller
    // then does those items itself.
    if (job.count - end >= kItemsForAnother && asleep_.load() > 0) work_.notify_one();
    for (size_t i = first; i < end; ++i) job.item(i);
    if (job.left.fetch_sub(end - first) == end - first) {
      // The last items: the caller may be asleep waiting for them.
      std::unique_lock lock(mutex_);
      if (finishing_) done_.notify_all();
    }
  }
}

std::shared_ptr<RecordWorkers::Job> RecordWorkers::NextJob(unsigned& seen) {
  SpinFor(kWorkerSpin, [&] { return jobs_started_.load() != seen; });
  std::unique_lock lock(mutex_);
  ++asleep_;
  work_.wait(lock, [&] { return stopping_ || jobs_started_.load() != seen; });
  --asleep_;
  if (stopping_) return nullptr;
  seen = jobs_started_.load();
  return job_;
}

void RecordWorkers::Loop() {
  unsigned seen = 0;
  while (std::shared_ptr<Job> job = NextJob(seen)) TakeItems(*job);
}

}  // namespace ferrule
