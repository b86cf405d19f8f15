/*
 * Turns raw blocks from a byte source into lines of translated text. read_line works through the
 * current block a byte at a time and calls fill() for more, while find_text_end looks for the
 * Ctrl-Z that bounds the text for callers scanning the block directly. Both go by next_ and end_,
 * and a line may start in one block and finish in another.
 */
#include "io/text_reader.h"

#include <cstring>

namespace kestrum {

TextReader::TextReader(ByteSource& source)
    : source_(source), storage_(std::make_unique<ReadBlock>()), block_(storage_->bytes) {}

bool TextReader::refill() {
  if (ended_ || source_ended_) return false;
  next_ = 0;
  text_end_known_ = false;
  end_ = source_.read_bytes(block_, kReadBlockSize);
  source_failed_ = source_.failed();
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
      // An empty block together with ended_ makes fill() false from here on, so later calls return
      // 0.
      next_ = end_ = text_end_ = 0;
      text_end_known_ = true;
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
      // In "a\r\r\n" the first CR meets another CR and is kept; the second takes in the LF.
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

std::size_t TextReader::find_text_end() {
  const void* stop = std::memchr(block_ + next_, kCtrlZ, end_ - next_);
  text_end_ = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - block_) : end_;
  text_end_known_ = true;
  return text_end_;
}

}  // namespace kestrum
