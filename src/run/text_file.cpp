#include "run/text_file.h"

#include <cstring>

namespace kestrum {

TextReader::TextReader(ByteSource& source)
    : source_(source), block_(std::make_unique<char[]>(kTextBlockSize)) {}

bool TextReader::fill() {
  if (next_ < end_) return true;
  if (ended_ || source_ended_) return false;
  next_ = 0;
  end_ = source_.read_bytes(block_.get(), kTextBlockSize);
  if (end_ == 0) {
    source_ended_ = true;
    return false;
  }
  return true;
}

std::size_t TextReader::read_line(char* dest, std::size_t limit) {
  std::size_t taken = 0;
  while (taken < limit && fill()) {
    char c = block_[next_];
    if (c == kCtrlZ) {
      ended_ = true;
      next_ = end_ = 0;
      break;
    }
    ++next_;
    if (c == '\r') {
      // A CR is a line end only together with the LF after it; look ahead, across blocks.
      if (next_ == end_) {
        if (!fill()) {
          dest[taken++] = c;
          break;
        }
      }
      if (block_[next_] == '\n') {
        ++next_;
        c = '\n';
      }
    }
    dest[taken++] = c;
    if (c == '\n') break;
  }
  dest[taken] = '\0';
  return taken;
}

TextWriter::TextWriter(ByteSink& sink)
    : sink_(sink), block_(std::make_unique<char[]>(kTextBlockSize)) {}

void TextWriter::flush_block() {
  if (used_ > 0 && !sink_.write_bytes(block_.get(), used_)) failed_ = true;
  used_ = 0;
}

void TextWriter::put(char c) {
  if (used_ + 2 > kTextBlockSize) flush_block();
  if (c == '\n') block_[used_++] = '\r';
  block_[used_++] = c;
}

void TextWriter::write(std::string_view text) {
  while (!text.empty()) {
    const char* line_end = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    std::size_t plain = line_end ? static_cast<std::size_t>(line_end - text.data()) : text.size();
    while (plain > 0) {
      if (used_ == kTextBlockSize) flush_block();
      std::size_t room = kTextBlockSize - used_;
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
  if (closed_) return !failed_;
  flush_block();
  if (!sink_.close()) failed_ = true;
  closed_ = true;
  return !failed_;
}

}  // namespace kestrum
