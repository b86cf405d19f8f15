/*
 * Converts CP437 to UTF-8 one chunk at a time and hands each converted chunk to the file, stopping
 * at the first write it refuses.
 */
#include "io/utf8_sink.h"

#include "io/cp437.h"

namespace kestrum {

// Sized for a full chunk in which every byte takes the longest form.
Utf8Sink::Utf8Sink(ByteSink& file)
    : file_(file), converted_(std::make_unique<char[]>(kChunk * kCp437Utf8Longest)) {}

bool Utf8Sink::write_bytes(const char* data, std::size_t size) {
  while (size > 0) {
    const std::size_t chunk = size < kChunk ? size : kChunk;
    std::size_t used = 0;
    for (std::size_t i = 0; i < chunk; ++i) {
      used += cp437_to_utf8(static_cast<unsigned char>(data[i]), converted_.get() + used);
    }
    if (!file_.write_bytes(converted_.get(), used)) return false;
    data += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace kestrum
