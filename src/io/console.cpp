/*
 * Gathers output in one fixed buffer and hands it to the output sink when the buffer fills, when a
 * dot on a terminal is due, or when flush() is called. Dots and plain text share that buffer, so
 * they come out in the order they were written. Error lines skip it and go to the other sink at
 * once, after a flush.
 */
#include "io/console.h"

#include <algorithm>
#include <cstring>

namespace kestrum {

ConsoleClock& steady_console_clock() {
  class SteadyClock : public ConsoleClock {
   public:
    std::chrono::steady_clock::time_point now() override {
      return std::chrono::steady_clock::now();
    }
  };
  static SteadyClock clock;
  return clock;
}

ByteSink& no_standard_error() {
  class Nowhere : public ByteSink {
   public:
    bool write_bytes(const char*, std::size_t) override { return true; }
    bool close() override { return true; }
  };
  static Nowhere nowhere;
  return nowhere;
}

void Console::tell(std::string_view line) {
  flush();
  errors_.write_bytes(line.data(), line.size());  // nothing to tell if it fails
}

void Console::write(std::string_view text) {
  while (!text.empty()) {
    if (used_ == sizeof buffer_) flush();
    // With 65530 of the 65536 bytes used, a text of 10 puts 6 in, flushes, then puts in the other
    // 4.
    std::size_t chunk = std::min(text.size(), sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, text.data(), chunk);
    used_ += chunk;
    text.remove_prefix(chunk);
  }
}

void Console::progress_dot_slowly() {
  write(".");
  if (!interactive_) return;
  const auto now = clock_.now();
  if (now - last_flush_ >= kDotInterval) {
    flush();
    last_flush_ = now;
  }
}

void Console::progress_dots(std::size_t count) {
  if (interactive_) {
    for (; count > 0; --count) progress_dot_slowly();
    return;
  }
  while (count > 0) {
    if (used_ == sizeof buffer_) flush();
    const std::size_t chunk = std::min(count, sizeof buffer_ - used_);
    std::memset(buffer_ + used_, '.', chunk);
    used_ += chunk;
    count -= chunk;
  }
}

void Console::flush() {
  // A run goes on when the console fails; an answer that is all output says so at its end.
  if (used_ > 0 && !out_.write_bytes(buffer_, used_)) output_failed_ = true;
  // Emptied even after a failed write: the loops in write() and progress_dots() would otherwise
  // find no room and never end.
  used_ = 0;
}

}  // namespace kestrum
