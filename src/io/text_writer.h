// DOS text-mode writes over binary I/O, the same on every operating system: every line end
// becomes CR LF, and no other byte is ever changed.
#pragma once

#include <cstddef>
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

  void put(char c);
  void write(std::string_view text);

  // Stores what is buffered and closes the sink; false when any write so far or the close
  // itself failed. Writing after close is not allowed.
  bool close();
  bool failed() const { return failed_; }

 private:
  void flush_block();

  ByteSink& sink_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace kestrum
