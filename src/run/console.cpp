/*
 * Gathers console text in a fixed buffer and passes it on when more text meets a full buffer or a
 * flush is asked for.
 */
#include "run/console.h"

#include <algorithm>
#include <cstring>

namespace kestrum {

void Console::write(std::string_view text) {
  while (!text.empty()) {
    if (used_ == sizeof buffer_) flush();
    std::size_t chunk = std::min(text.size(), sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, text.data(), chunk);
    used_ += chunk;
    text.remove_prefix(chunk);
  }
}

void Console::progress_dot_slowly() {
  write(".");
  // Off an interactive console, dots wait in the buffer like other text.
  if (!interactive_) return;
  auto now = std::chrono::steady_clock::now();
  if (now - last_flush_ >= kDotInterval) {
    flush();
    last_flush_ = now;
  }
}

void Console::flush() {
  if (used_ > 0) out_.write_bytes(buffer_, used_);  // nothing to tell if the console fails
  used_ = 0;
}

}  // namespace kestrum
