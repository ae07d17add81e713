#ifndef FERRULE_PLATFORM_MUTEX_H_
#define FERRULE_PLATFORM_MUTEX_H_

#include <condition_variable>
#include <mutex>

#include "platform/thread_annotations.h"

namespace ferrule {

// A mutex the thread-safety analysis knows: the standard library's says
// nothing of what it guards, so members "under" it were prose only.
class FERRULE_CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() FERRULE_ACQUIRE() { mutex_.lock(); }
  void Unlock() FERRULE_RELEASE() { mutex_.unlock(); }

  // Sleeps on `cv` with the mutex given up, and holds it again on waking,
  // which may be for no reason: the caller looks again at what it waits for.
  void Await(std::condition_variable& cv) FERRULE_REQUIRES(this) {
    std::unique_lock<std::mutex> lock(mutex_, std::adopt_lock);
    cv.wait(lock);
    lock.release();
  }

 private:
  std::mutex mutex_;
};

// Holds a Mutex for its scope.
class FERRULE_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) FERRULE_ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() FERRULE_RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_MUTEX_H_
