#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ferrule {
namespace {

using namespace std::chrono_literals;

// Waits for `flag` for at most a long while: a test that would otherwise
// hang fails instead.
bool AwaitFlag(const std::atomic<bool>& flag) {
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!flag.load()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

// Ends the test program when the test that made it has not ended in a long
// while: a wait the pool never ends would otherwise hang it.
class Watchdog {
 public:
  explicit Watchdog(const char* what)
      : thread_([this, what] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, 60s, [this] { return done_; })) {
            std::fprintf(stderr, "watchdog: %s\n", what);
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

TEST(WorkerPool, EveryItemOfEveryJobIsDoneOnceBeforeFinishReturns) {
  struct Case {
    int threads;
    size_t count;
  };
  // Counts around the items a thread takes at once (16) and the items
  // left that wake another thread (64).
  const Case cases[] = {{0, 0},  {0, 100}, {1, 1},   {1, 16},   {1, 17},
                        {3, 63}, {3, 65},  {3, 999}, {8, 4096}, {-2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.count << " items");
    WorkerPool pool(c.threads);
    std::vector<std::atomic<int>> done(c.count);
    for (int job = 1; job <= 20; ++job) {
      // Each job its own function: a thread that took items of a job
      // already finished would count against the job before.
      pool.Start([&done, job](size_t i) { done[i].fetch_add(job); }, c.count);
      pool.Finish();
      const int expected = job * (job + 1) / 2;
      for (size_t i = 0; i < c.count; ++i) ASSERT_EQ(done[i].load(), expected) << "item " << i;
    }
  }
}

TEST(WorkerPool, SleepingThreadsAreWokenForEachJob) {
  // Items 0 and 16 go to different takes: each waits until the other has
  // begun, so the job ends only when a second thread took part. A wake lost
  // between a job and a thread going to sleep leaves the job stuck here.
  WorkerPool pool(1);
  for (int job = 0; job < 100; ++job) {
    SCOPED_TRACE(job);
    std::atomic<bool> began[2] = {false, false};
    std::atomic<bool> stuck{false};
    pool.Start(
        [&](size_t i) {
          if (i % 16 != 0) return;
          began[i / 16].store(true);
          if (!AwaitFlag(began[1 - i / 16])) stuck.store(true);
        },
        32);
    pool.Finish();
    ASSERT_FALSE(stuck.load());
    // Long beside the time a thread looks for work before it sleeps.
    if (job % 10 == 0) std::this_thread::sleep_for(2ms);
  }
}

TEST(WorkerPool, TheCallerSleepingForTheLastItemsIsWoken) {
  // The caller's items wait for the other thread to take part, whose items
  // outlast the caller's look for the end of the job: the caller sleeps,
  // and the last item must wake it, or the watchdog ends the test.
  Watchdog watchdog("the caller was never woken for the end of its job");
  WorkerPool pool(1);
  for (int job = 0; job < 20; ++job) {
    SCOPED_TRACE(job);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> other_began{false};
    std::atomic<bool> stuck{false};
    std::atomic<int> done{0};
    pool.Start(
        [&](size_t i) {
          if (i % 16 == 0) {
            if (std::this_thread::get_id() != caller) {
              other_began.store(true);
              std::this_thread::sleep_for(2ms);
            } else if (!AwaitFlag(other_began)) {
              stuck.store(true);
            }
          }
          done.fetch_add(1);
        },
        32);
    pool.Finish();
    ASSERT_FALSE(stuck.load());
    ASSERT_EQ(done.load(), 32);
  }
}

TEST(WorkerPool, AThrowingItemEndsItsJobAndFinishThrowsIt) {
  for (int threads : {0, 1, 4}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    std::atomic<int> done{0};
    pool.Start(
        [&](size_t i) {
          if (i == 3) throw std::runtime_error("item 3");
          done.fetch_add(1);
        },
        10000);
    try {
      pool.Finish();
      ADD_FAILURE() << "Finish did not throw";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "item 3");
    }
    // The items begun beside it end; those not begun are dropped.
    EXPECT_LT(done.load(), 10000);
    // The pool goes on with the next job, which throws nothing.
    std::atomic<int> next{0};
    pool.Start([&](size_t) { next.fetch_add(1); }, 500);
    pool.Finish();
    EXPECT_EQ(next.load(), 500);
  }
}

TEST(WorkerPool, EndingWithAJobUnderWayWaitsForItsItemsAndDropsTheRest) {
  std::atomic<int> begun{0};
  std::atomic<int> ended{0};
  std::atomic<bool> release{false};
  // Lets the items end once the pool is ending with some of them begun.
  std::thread releaser([&] {
    while (begun.load() == 0) std::this_thread::yield();
    std::this_thread::sleep_for(5ms);
    release.store(true);
  });
  {
    WorkerPool pool(3);
    pool.Start(
        [&](size_t) {
          begun.fetch_add(1);
          AwaitFlag(release);
          ended.fetch_add(1);
        },
        100000);
    // The pool ends with a thread on an item.
    while (begun.load() == 0) std::this_thread::yield();
  }
  releaser.join();
  // Every item begun also ended before the pool's end returned.
  EXPECT_EQ(begun.load(), ended.load());
  EXPECT_LT(ended.load(), 100000);
}

TEST(WorkerPool, APoolThatNeverHadAJobEnds) {
  for (int threads : {0, 1, 16}) WorkerPool pool(threads);
}

}  // namespace
}  // namespace ferrule
