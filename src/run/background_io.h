// Reads ahead and stores on threads of their own, so that the run goes on computing while the
// system copies bytes. Both hand on exactly the bytes and the failures of the inner file.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "run/text_file.h"

namespace kestrum {

// The inner source's bytes in the same order, one block ahead: while the reader works on one
// block, the next one is being read. A failed read shows when its block is handed out.
class BackgroundSource : public ByteSource {
 public:
  explicit BackgroundSource(std::unique_ptr<ByteSource> inner);
  ~BackgroundSource() override;
  BackgroundSource(const BackgroundSource&) = delete;
  BackgroundSource& operator=(const BackgroundSource&) = delete;

  std::size_t read_bytes(char* buffer, std::size_t size) override;
  // Trades whole text blocks with the reader instead of copying them.
  std::size_t exchange_block(std::unique_ptr<char[]>& block, std::size_t size) override;
  bool failed() const override { return failed_; }

 private:
  void read_blocks();

  std::unique_ptr<ByteSource> inner_;
  std::unique_ptr<char[]> current_;  // what read_bytes hands out from
  std::size_t current_size_ = 0;
  std::size_t taken_ = 0;
  bool failed_ = false;

  // Shared with the worker.
  std::unique_ptr<char[]> empty_;  // a block for the worker to fill next
  std::unique_ptr<char[]> ready_;  // a block the worker has filled
  std::size_t ready_size_ = 0;
  bool ready_failed_ = false;
  bool ended_ = false;  // the inner source gave its last block
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;  // last: it starts once everything above is ready
};

// The inner sink gets the same bytes, in the same order, in pieces of at most one text block.
// A failed store shows in a later write_bytes or, at the latest, in close().
class BackgroundSink : public ByteSink {
 public:
  static constexpr std::size_t kSlots = 3;

  explicit BackgroundSink(std::unique_ptr<ByteSink> inner);
  ~BackgroundSink() override;
  BackgroundSink(const BackgroundSink&) = delete;
  BackgroundSink& operator=(const BackgroundSink&) = delete;

  bool write_bytes(const char* data, std::size_t size) override;
  // Waits until every piece is stored, then closes the inner sink.
  bool close() override;

 private:
  void store_pieces();

  std::unique_ptr<ByteSink> inner_;
  std::array<std::unique_ptr<char[]>, kSlots> slots_;
  std::array<std::size_t, kSlots> sizes_{};
  std::size_t first_ = 0;   // the oldest piece not yet stored
  std::size_t queued_ = 0;  // pieces waiting, from first_ on
  bool closing_ = false;
  bool failed_ = false;
  bool closed_ = false;
  bool close_result_ = true;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;  // last: it starts once everything above is ready
};

}  // namespace kestrum
