// A byte sink that stores CP437 bytes as UTF-8: laid between a writer and its file, it turns
// a CP437 bulletin into the same bulletin for terminals that expect UTF-8, while every byte
// below 128 (text, CR LF, colour sequences) passes through as it is.
#pragma once

#include <cstddef>
#include <memory>
#include <system_error>

#include "io/byte_stream.h"

namespace kestrum {

class Utf8Sink : public ByteSink {
 public:
  // Stores into `file`, which must outlive this sink.
  explicit Utf8Sink(ByteSink& file);

  bool write_bytes(const char* data, std::size_t size) override;
  bool close() override { return file_.close(); }
  std::error_code failure() const override { return file_.failure(); }

  // CP437 bytes converted at a time; the buffer for them is made once.
  static constexpr std::size_t kChunk = std::size_t{16} * 1024;

 private:
  ByteSink& file_;
  std::unique_ptr<char[]> converted_;
};

}  // namespace kestrum
