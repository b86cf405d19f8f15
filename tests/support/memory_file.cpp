/*
 * Serves reads from a byte string and collects writes into another, with short reads, read
 * failures and a full disk on request.
 */
#include "support/memory_file.h"

#include <algorithm>
#include <cstring>

namespace kestrum {

std::size_t MemorySource::read_bytes(char* buffer, std::size_t size) {
  if (failed_ || offset_ >= bytes_.size()) return 0;
  std::size_t count = std::min({size, piece_, bytes_.size() - offset_});
  // The failing read delivers nothing: with pieces of 60 and `fail_at_` 100, the first gives 60
  // bytes and the second fails.
  if (fail_at_ != std::string_view::npos && offset_ + count > fail_at_) {
    failed_ = true;
    return 0;
  }
  std::memcpy(buffer, bytes_.data() + offset_, count);
  offset_ += count;
  return count;
}

bool MemorySink::write_bytes(const char* data, std::size_t size) {
  std::size_t room = capacity_ == std::string::npos ? size : capacity_ - bytes_.size();
  std::size_t count = std::min(size, room);
  bytes_.append(data, count);
  return count == size;
}

bool MemorySink::close() {
  closed_ = true;
  return true;
}

}  // namespace kestrum
