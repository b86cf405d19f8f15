/*
 * Moves blocks between the caller's thread and one worker thread per object, which does the inner
 * file's reads or writes. The source passes ownership of whole blocks through empty_ and ready_;
 * the sink copies into a ring of slots marked out by first_ and queued_. The mutex covers only the
 * hand-over: copying and inner calls run unlocked, on memory that one side holds at that time.
 * Each hand-over is followed by a notify, as both sides wait on the same condition variable.
 */
#include "run/background_io.h"

#include <algorithm>
#include <cstring>

namespace kestrum {

namespace {

std::array<std::unique_ptr<char[]>, BackgroundSink::kSlots> make_slots() {
  std::array<std::unique_ptr<char[]>, BackgroundSink::kSlots> slots;
  for (auto& slot : slots) slot = std::make_unique<char[]>(kTextBlockSize);
  return slots;
}

}  // namespace

BackgroundSource::BackgroundSource(std::unique_ptr<ByteSource> inner)
    : inner_(std::move(inner)),
      empty_(std::make_unique<char[]>(kTextBlockSize)),
      worker_([this] { read_blocks(); }) {}

BackgroundSource::~BackgroundSource() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // A read already under way is finished first; inner_ must outlive it.
  worker_.join();
}

void BackgroundSource::read_blocks() {
  for (;;) {
    std::unique_ptr<char[]> block;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || (empty_ && !ended_); });
      if (stopping_) return;
      block = std::move(empty_);
    }
    const std::size_t size = inner_->read_bytes(block.get(), kTextBlockSize);
    // Asked here and kept with the block, since the inner source may be a block further on when
    // the reader takes this one.
    const bool failed = inner_->failed();
    {
      std::lock_guard lock(mutex_);
      ready_ = std::move(block);
      ready_size_ = size;
      ready_failed_ = failed;
      if (size == 0) ended_ = true;
    }
    changed_.notify_all();
  }
}

std::size_t BackgroundSource::exchange_block(std::unique_ptr<char[]>& block, std::size_t size) {
  // A trade replaces the whole block, so bytes left in current_ must be copied out first.
  if (size != kTextBlockSize || taken_ < current_size_) return read_bytes(block.get(), size);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ready_ || (ended_ && !empty_); });
  if (!ready_) return 0;  // the end was handed out before
  // The caller's block must be non-null and hold kTextBlockSize bytes, because the worker fills it
  // next.
  std::swap(block, ready_);
  // The reader's old block goes back to the worker, unless the source has ended.
  if (!ended_) empty_ = std::move(ready_);
  ready_.reset();
  failed_ = ready_failed_;
  const std::size_t got = ready_size_;
  lock.unlock();
  changed_.notify_all();
  return got;
}

std::size_t BackgroundSource::read_bytes(char* buffer, std::size_t size) {
  if (taken_ == current_size_) {
    if (!current_) current_ = std::make_unique<char[]>(kTextBlockSize);
    taken_ = 0;
    current_size_ = 0;  // nothing left of the last block: exchange_block trades
    current_size_ = exchange_block(current_, kTextBlockSize);
  }
  const std::size_t count = std::min(size, current_size_ - taken_);
  std::memcpy(buffer, current_.get() + taken_, count);
  taken_ += count;
  return count;
}

BackgroundSink::BackgroundSink(std::unique_ptr<ByteSink> inner)
    : inner_(std::move(inner)), slots_(make_slots()), worker_([this] { store_pieces(); }) {}

BackgroundSink::~BackgroundSink() {
  close();
}

bool BackgroundSink::write_bytes(const char* data, std::size_t size) {
  while (size > 0) {
    std::size_t slot;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return queued_ < kSlots; });
      if (closing_) return false;
      // The next free slot after the queued ones: with first_ 2 and queued_ 2 it is (2 + 2) % 3 =
      // 1.
      slot = (first_ + queued_) % kSlots;
    }
    // The slot is the writer's alone until it is queued.
    const std::size_t piece = std::min(size, kTextBlockSize);
    std::memcpy(slots_[slot].get(), data, piece);
    sizes_[slot] = piece;
    data += piece;
    size -= piece;
    {
      std::lock_guard lock(mutex_);
      ++queued_;
    }
    changed_.notify_all();
  }
  std::lock_guard lock(mutex_);
  return !failed_;
}

void BackgroundSink::store_pieces() {
  for (;;) {
    std::size_t slot;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return queued_ > 0 || closing_; });
      // Closing alone does not end the loop; pieces still queued are stored first.
      if (queued_ == 0) return;
      slot = first_;
    }
    const bool stored = inner_->write_bytes(slots_[slot].get(), sizes_[slot]);
    {
      std::lock_guard lock(mutex_);
      // A failure is kept but does not stop the worker, so slots go on coming free and a waiting
      // writer wakes.
      if (!stored) failed_ = true;
      first_ = (first_ + 1) % kSlots;
      --queued_;
    }
    changed_.notify_all();
  }
}

bool BackgroundSink::close() {
  {
    std::lock_guard lock(mutex_);
    // The destructor closes again after an explicit close(), and a thread can be joined only once.
    if (closed_) return close_result_;
    closing_ = true;
  }
  changed_.notify_all();
  worker_.join();
  const bool inner_closed = inner_->close();
  std::lock_guard lock(mutex_);
  closed_ = true;
  close_result_ = inner_closed && !failed_;
  return close_result_;
}

}  // namespace kestrum
