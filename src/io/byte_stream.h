// Raw bytes in and out, from and to a real file or memory in a test: what every text-mode
// reader and writer stands on.
#pragma once

#include <cstddef>
#include <system_error>

namespace kestrum {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes; returns how many, 0 at the end of the file or on a failure.
  virtual std::size_t read_bytes(char* buffer, std::size_t size) = 0;
  // True once a read has failed for a reason other than the end of the file.
  virtual bool failed() const = 0;
  // Why it failed, as the system said; empty when the system said nothing.
  virtual std::error_code failure() const { return {}; }
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Stores all `size` bytes; false when they could not all be stored.
  virtual bool write_bytes(const char* data, std::size_t size) = 0;
  // Ends the file; false when it could not be closed cleanly.
  virtual bool close() = 0;
  // Why the last failed write or close failed, as the system said; empty when it said nothing.
  virtual std::error_code failure() const { return {}; }
};

}  // namespace kestrum
