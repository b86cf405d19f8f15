/*
 * Gathers text in one block, each LF stored as CR LF through put. The block goes to the sink when
 * room runs out and at close. A failed write sets a flag that nothing here clears, so close still
 * reports it after later writes succeed.
 */
#include "io/text_writer.h"

#include <cstring>

namespace kestrum {

TextWriter::TextWriter(ByteSink& sink)
    : sink_(sink), block_(std::make_unique<char[]>(kWriteBlockSize)) {}

void TextWriter::flush_block() {
  if (used_ > 0 && !sink_.write_bytes(block_.get(), used_)) failed_ = true;
  used_ = 0;
}

void TextWriter::write(std::string_view text) {
  while (!text.empty()) {
    const char* line_end = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    std::size_t plain = line_end ? static_cast<std::size_t>(line_end - text.data()) : text.size();
    while (plain > 0) {
      if (used_ == kWriteBlockSize) flush_block();
      std::size_t room = kWriteBlockSize - used_;
      std::size_t chunk = plain < room ? plain : room;
      std::memcpy(block_.get() + used_, text.data(), chunk);
      used_ += chunk;
      text.remove_prefix(chunk);
      plain -= chunk;
    }
    if (line_end) {
      put('\n');
      text.remove_prefix(1);
    }
  }
}

bool TextWriter::close() {
  // A second close repeats the first result and leaves the sink alone.
  if (closed_) return !failed_;
  flush_block();
  if (!sink_.close()) failed_ = true;
  closed_ = true;
  return !failed_;
}

}  // namespace kestrum
