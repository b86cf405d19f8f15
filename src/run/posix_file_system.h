// The real disk, through file descriptors in binary mode, on POSIX systems and on Windows.
#pragma once

#include "run/file_system.h"

namespace kestrum {

class FdSink : public ByteSink {
 public:
  // `owned` descriptors are closed by close(); standard output is not.
  FdSink(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSink() override;
  bool write_bytes(const char* data, std::size_t size) override;
  bool close() override;

 private:
  int fd_;
  bool owned_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_appending(const std::string& path) override;
  std::optional<FileId> identify(const std::string& path) override;
};

}  // namespace kestrum
