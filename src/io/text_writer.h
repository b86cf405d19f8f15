// DOS text-mode writes over binary I/O, the same on every operating system: every line end
// becomes CR LF, and no other byte is ever changed.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "io/byte_stream.h"

namespace kestrum {

// The bulletins are stored in blocks of this size.
inline constexpr std::size_t kWriteBlockSize = std::size_t{64} * 1024;

// Text-mode writes, buffered in large blocks; remembers any failure until it is closed.
class TextWriter {
 public:
  explicit TextWriter(ByteSink& sink);
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void put(char c) {
    if (used_ + kStoredLineEnd.size() > kWriteBlockSize) flush_block();
    if (c == '\n') {
      store_line_end_at(block_.get() + used_);
      return;
    }
    block_[used_++] = c;
  }
  void write(std::string_view text);

  // Room for a line of up to `most` bytes and its line end straight in the block (`most` at
  // most half the block): the caller writes the line's bytes there, none of them a line end,
  // and ends it with end_line_at(). A line built in place is never copied again.
  char* line_room(std::size_t most) {
    if (kWriteBlockSize - used_ < most + kStoredLineEnd.size()) flush_block();
    return block_.get() + used_;
  }
  // Keeps what was written from line_room() up to `end`, and the line end after it.
  void end_line_at(char* end) { store_line_end_at(end); }

  // Stores what is buffered and closes the sink; false when any write so far or the close
  // itself failed. Writing after close is not allowed.
  bool close();
  bool failed() const { return failed_; }

 private:
  // What every line end is stored as.
  static constexpr std::string_view kStoredLineEnd = "\r\n";

  void flush_block();
  // The line end at `at`, in the block, and everything before it kept.
  void store_line_end_at(char* at) {
    std::memcpy(at, kStoredLineEnd.data(), kStoredLineEnd.size());
    used_ = static_cast<std::size_t>(at - block_.get()) + kStoredLineEnd.size();
  }

  ByteSink& sink_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace kestrum
