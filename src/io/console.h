// Standard output: banner, progress dots, final line ends and failure messages; standard
// error: each failure's reason.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "io/byte_stream.h"

namespace kestrum {

// The time that paces the dots on a terminal: the steady clock, or a test's own.
class ConsoleClock {
 public:
  virtual ~ConsoleClock() = default;
  virtual std::chrono::steady_clock::time_point now() = 0;
};

// The steady clock, shared by every console that is given no other.
ConsoleClock& steady_console_clock();

// Standard error for a console that has none: what is told to it goes nowhere.
ByteSink& no_standard_error();

class Console {
 public:
  // On a terminal the dots show while the scan runs; redirected, they are buffered in full.
  Console(ByteSink& out, ByteSink& errors, bool interactive,
          ConsoleClock& clock = steady_console_clock())
      : out_(out), errors_(errors), interactive_(interactive), clock_(clock) {}
  // A console whose standard error is not looked at, as in tests of standard output alone.
  Console(ByteSink& out, bool interactive, ConsoleClock& clock = steady_console_clock())
      : Console(out, no_standard_error(), interactive, clock) {}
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
  // One line on standard error, after everything written to standard output so far.
  void tell(std::string_view line);
  // Whether some of what was flushed to standard output could not be written (a full disk, a
  // closed pipe), and why; what --help, --version and --check print is then lost.
  bool output_failed() const { return output_failed_; }
  std::error_code output_failure() const { return out_.failure(); }

 private:
  void progress_dot_slowly();

  static constexpr std::chrono::milliseconds kDotInterval{100};
  // Millions of dots to a pipe: large writes keep the reader at the other end from setting
  // the pace.
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  ByteSink& out_;
  ByteSink& errors_;
  bool interactive_;
  ConsoleClock& clock_;
  char buffer_[kBufferSize];
  std::size_t used_ = 0;
  bool output_failed_ = false;
  std::chrono::steady_clock::time_point last_flush_{};
};

}  // namespace kestrum
