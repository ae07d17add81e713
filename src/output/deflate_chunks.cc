#include "output/deflate_chunks.h"

namespace ferrule {

ChunkDeflater::~ChunkDeflater() {
  if (ready_) deflateEnd(&z_);
}

void ChunkDeflater::Deflate(DeflateChunk& chunk) {
  chunk.failed = false;
  chunk.crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(chunk.in.get()), static_cast<uInt>(chunk.in_size)));
  if (!ready_) {
    if (deflateInit2(&z_, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      chunk.failed = true;
      return;
    }
    ready_ = true;
  } else {
    deflateReset(&z_);
  }
  // Room for the worst case and the flush's marker: one call does it all.
  // The room is this thread's; the chunk keeps only what it holds (a
  // worksheet's XML deflates to a fifth or less).
  room_.resize(deflateBound(&z_, static_cast<uLong>(chunk.in_size)) + 16);
  z_.next_in = reinterpret_cast<Bytef*>(chunk.in.get());
  z_.avail_in = static_cast<uInt>(chunk.in_size);
  z_.next_out = reinterpret_cast<Bytef*>(room_.data());
  z_.avail_out = static_cast<uInt>(room_.size());
  const int rc = deflate(&z_, chunk.last ? Z_FINISH : Z_FULL_FLUSH);
  const bool whole = chunk.last ? rc == Z_STREAM_END : rc == Z_OK && z_.avail_in == 0;
  chunk.failed = !whole;
  chunk.out.assign(room_.data(), room_.data() + (room_.size() - z_.avail_out));
}

DeflatePool::DeflatePool(int threads, int level) : level_(level), inline_(level) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

DeflatePool::~DeflatePool() {
  {
    MutexLock lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void DeflatePool::Submit(DeflateChunk& chunk) {
  if (threads_.empty()) {
    inline_.Deflate(chunk);
    chunk.done = true;
    return;
  }
  bool wake = false;
  {
    MutexLock lock(mutex_);
    chunk.done = false;
    queue_.push_back(&chunk);
    // A thread still deflating takes the next chunk itself: another is
    // woken only for chunks beyond what the busy ones will take next.
    wake = idle_ > 0 && queue_.size() > threads_.size() - static_cast<size_t>(idle_);
  }
  if (wake) work_.notify_one();
}

void DeflatePool::Wait(DeflateChunk& chunk) {
  if (threads_.empty()) return;
  MutexLock lock(mutex_);
  while (!chunk.done) {
    waited_for_ = true;
    mutex_.Await(done_);
  }
}

void DeflatePool::Loop() {
  ChunkDeflater deflater(level_);
  MutexLock lock(mutex_);
  for (;;) {
    while (!stopping_ && queue_.empty()) {
      ++idle_;
      mutex_.Await(work_);
      --idle_;
    }
    // Chunks already handed over are deflated before the end: a zip still
    // waits for them.
    if (queue_.empty()) return;
    DeflateChunk* chunk = queue_.front();
    queue_.pop_front();
    mutex_.Unlock();
    deflater.Deflate(*chunk);
    mutex_.Lock();
    chunk->done = true;
    if (waited_for_) {
      waited_for_ = false;
      done_.notify_all();
    }
  }
}

}  // namespace ferrule
