// Files held in memory, so tests and fuzzers run whole reads and writes on byte strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/text_reader.h"

namespace kestrum {

class MemorySource : public ByteSource {
 public:
  // `piece` caps each read, to exercise block edges; `fail_at` makes the read that would pass
  // that offset fail instead, like a bad sector.
  explicit MemorySource(std::string_view bytes, std::size_t piece = kReadBlockSize,
                        std::size_t fail_at = std::string_view::npos)
      : bytes_(bytes), piece_(piece == 0 ? 1 : piece), fail_at_(fail_at) {}

  std::size_t read_bytes(char* buffer, std::size_t size) override;
  bool failed() const override { return failed_; }
  // A bad sector, as a real disk says it.
  std::error_code failure() const override {
    return failed_ ? std::make_error_code(std::errc::io_error) : std::error_code();
  }

 private:
  std::string_view bytes_;
  std::size_t piece_;
  std::size_t fail_at_;
  std::size_t offset_ = 0;
  bool failed_ = false;
};

class MemorySink : public ByteSink {
 public:
  // `capacity` is the room left on the disk: bytes beyond it are refused, as on a full disk.
  explicit MemorySink(std::size_t capacity = std::string::npos) : capacity_(capacity) {}

  bool write_bytes(const char* data, std::size_t size) override;
  bool close() override;

  const std::string& bytes() const { return bytes_; }
  bool closed() const { return closed_; }

 private:
  std::string bytes_;
  std::size_t capacity_;
  bool closed_ = false;
};

}  // namespace kestrum
