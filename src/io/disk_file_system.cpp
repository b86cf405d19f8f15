/*
 * Opens files by descriptor and moves bytes through them, keeping the reason of a failure as an
 * error code that callers can ask for later. An open goes through opened() and open_file(), and
 * the descriptor then belongs to an FdSource or an owning FdSink, which closes it. Interrupted
 * opens, reads and writes are repeated here. A short write is carried on until all is stored,
 * while a short read is passed to the caller as it is.
 */
#include "io/disk_file_system.h"

#include <cerrno>
#include <string>

#include "io/disk_calls.h"

namespace kestrum {
namespace {

std::error_code last_error() {
  return {errno, std::generic_category()};
}

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  ~FdSource() override { disk_calls::close(fd_); }

  std::size_t read_bytes(char* buffer, std::size_t size) override {
    if (failed_) return 0;
    for (;;) {
      auto got = disk_calls::read(fd_, buffer, size);
      // Zero is the end of the file; a failure gives zero too, so a caller tells them apart by
      // failed().
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EINTR) continue;
      failed_ = true;
      error_ = last_error();
      return 0;
    }
  }
  bool failed() const override { return failed_; }
  std::error_code failure() const override { return error_; }

 private:
  int fd_;
  bool failed_ = false;
  std::error_code error_;
};

// Opens `path`, refusing directories (POSIX opens them for reading).
int open_file(const std::string& path, disk_calls::OpenMode mode) {
  int fd;
  do {
    fd = disk_calls::open(path, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (disk_calls::is_folder(fd)) {
    disk_calls::close(fd);
    // Set after close(), which may change errno itself; opened() reads it as the reason.
    errno = EISDIR;
    return -1;
  }
  return fd;
}

std::unique_ptr<ByteSink> sink_for(int fd, bool whole_writes) {
  if (fd < 0) return nullptr;
  return std::make_unique<FdSink>(fd, true, whole_writes);
}

}  // namespace

FdSink::~FdSink() {
  if (owned_ && fd_ >= 0) disk_calls::close(fd_);
}

bool FdSink::write_bytes(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  if (!whole_writes_) return store(data, size);
  const std::optional<std::int64_t> before = disk_calls::size_of(fd_);
  if (!before) return store(data, size);
  if (store(data, size)) return true;
  // A record of 100 bytes appended at size 5000 that stops after 60 leaves 5060; this cuts the
  // file back to 5000.
  disk_calls::truncate_to(fd_, *before);
  return false;
}

bool FdSink::store(const char* data, std::size_t size) {
  while (size > 0) {
    auto put = disk_calls::write(fd_, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) error_ = last_error();
    // A write that stores zero bytes counts as a failure, as repeating it might never end; error_
    // is then left as it was.
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool FdSink::close() {
  if (!owned_ || fd_ < 0) return true;
  int result = disk_calls::close(fd_);
  if (result != 0) error_ = last_error();
  // Forgotten even when closing failed: the number may already belong to another file, so the
  // destructor must not close it again.
  fd_ = -1;
  return result == 0;
}

int DiskFileSystem::opened(const std::string& path, disk_calls::OpenMode mode) {
  int fd = open_file(path, mode);
  if (fd < 0) open_failure_ = last_error();
  return fd;
}

std::unique_ptr<ByteSource> DiskFileSystem::open_for_reading(const std::string& path) {
  int fd = opened(path, disk_calls::OpenMode::kRead);
  if (fd < 0) return nullptr;
  return std::make_unique<FdSource>(fd);
}

std::unique_ptr<ByteSink> DiskFileSystem::open_for_writing(const std::string& path) {
  return sink_for(opened(path, disk_calls::OpenMode::kWrite), false);
}

std::unique_ptr<ByteSink> DiskFileSystem::open_for_appending(const std::string& path) {
  return sink_for(opened(path, disk_calls::OpenMode::kAppend), true);
}

}  // namespace kestrum
