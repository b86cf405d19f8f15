// Standard output: banner, progress dots, final line ends and failure messages.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "io/text_file.h"

namespace kestrum {

class Console {
 public:
  // On a terminal the dots show while the scan runs; redirected, they are buffered in full.
  Console(ByteSink& out, bool interactive) : out_(out), interactive_(interactive) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() { flush(); }

  void write(std::string_view text);
  void progress_dot() {
    // Millions of dots per run: redirected, each is one byte into the buffer.
    if (!interactive_ && used_ < sizeof buffer_) {
      buffer_[used_++] = '.';
      return;
    }
    progress_dot_slowly();
  }
  void progress_dots(std::size_t count);
  void flush();

 private:
  void progress_dot_slowly();

  static constexpr std::chrono::milliseconds kDotInterval{100};
  // Millions of dots to a pipe: large writes keep the reader at the other end from setting
  // the pace.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  ByteSink& out_;
  bool interactive_;
  char buffer_[kBufferSize];
  std::size_t used_ = 0;
  std::chrono::steady_clock::time_point last_flush_{};
};

}  // namespace kestrum
