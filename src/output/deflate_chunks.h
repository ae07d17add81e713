#ifndef FERRULE_OUTPUT_DEFLATE_CHUNKS_H_
#define FERRULE_OUTPUT_DEFLATE_CHUNKS_H_

#include <zlib.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "platform/mutex.h"

namespace ferrule {

// A member's data deflated in independent pieces: each chunk is one raw
// deflate stream of its own, ended by a full flush (byte-aligned, no final
// block) or, for the member's last chunk, by its final block; laid end to
// end they make one deflate stream, and the member's CRC is the chunks'
// CRCs combined. So chunks can be deflated on several threads at once and
// still be written in order, and the bytes never depend on the number of
// threads.
inline constexpr size_t kDeflateChunk = 128 * 1024;

struct DeflateChunk {
  std::unique_ptr<char[]> in{new char[kDeflateChunk]};  // the member's bytes
  size_t in_size = 0;                                   // up to kDeflateChunk
  std::vector<char> out;                                // the deflated bytes, once done
  bool last = false;  // ends the member: deflated with its final block
  uint32_t crc = 0;
  bool failed = false;
  bool done = false;  // under the pool's mutex
};

// One thread's deflate state, made at its first chunk and kept for the
// next (its tables are most of a chunk's cost in memory).
class ChunkDeflater {
 public:
  explicit ChunkDeflater(int level) : level_(level) {}
  ~ChunkDeflater();
  ChunkDeflater(const ChunkDeflater&) = delete;
  ChunkDeflater& operator=(const ChunkDeflater&) = delete;
  // Deflates `chunk` on the calling thread.
  void Deflate(DeflateChunk& chunk);

 private:
  const int level_;
  z_stream z_{};
  bool ready_ = false;
  std::vector<char> room_;  // deflated bytes, before they go to the chunk
};

// Threads that deflate chunks handed to them; with none, the caller
// deflates each chunk as it hands it over. Shared by the zips of a
// workbook, which each wait for their own chunks in order. Every thread
// keeps its deflate state: memory grows by the threads, not the chunks.
class DeflatePool {
 public:
  DeflatePool(int threads, int level);
  ~DeflatePool();
  DeflatePool(const DeflatePool&) = delete;
  DeflatePool& operator=(const DeflatePool&) = delete;

  int threads() const { return static_cast<int>(threads_.size()); }
  void Submit(DeflateChunk& chunk) FERRULE_EXCLUDES(mutex_);
  void Wait(DeflateChunk& chunk) FERRULE_EXCLUDES(mutex_);

 private:
  void Loop() FERRULE_EXCLUDES(mutex_);
  const int level_;
  ChunkDeflater inline_;  // with no threads
  std::vector<std::thread> threads_;
  Mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<DeflateChunk*> queue_ FERRULE_GUARDED_BY(mutex_);
  // Threads asleep for want of chunks, and whether a zip waits for one; a
  // thread is woken only when one of them is so. A chunk's `done` is
  // written and read under the mutex too.
  int idle_ FERRULE_GUARDED_BY(mutex_) = 0;
  bool waited_for_ FERRULE_GUARDED_BY(mutex_) = false;
  bool stopping_ FERRULE_GUARDED_BY(mutex_) = false;
};

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_DEFLATE_CHUNKS_H_
