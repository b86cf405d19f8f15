#include "io/disk_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace kestrum {
namespace {

std::error_code last_error() {
  return {errno, std::generic_category()};
}

#if defined(_WIN32)
// Windows' read and write take an unsigned int count and return an int.
using IoCount = unsigned int;
constexpr int kCreateMode = _S_IREAD | _S_IWRITE;
#else
using IoCount = std::size_t;
constexpr mode_t kCreateMode = 0666;
#endif

// One read or write moves at most this many bytes; the loops around them do the rest.
IoCount io_count(std::size_t size) {
  return static_cast<IoCount>(std::min<std::size_t>(size, 1u << 30));
}

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  ~FdSource() override { ::close(fd_); }

  std::size_t read_bytes(char* buffer, std::size_t size) override {
    if (failed_) return 0;
    for (;;) {
      auto got = ::read(fd_, buffer, io_count(size));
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

// Opens `path` with `flags`, refusing directories (POSIX opens them for reading).
int open_file(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_BINARY | O_CLOEXEC, kCreateMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

std::unique_ptr<ByteSink> sink_for(int fd, bool whole_writes) {
  if (fd < 0) return nullptr;
  return std::make_unique<FdSink>(fd, true, whole_writes);
}

// Cuts the file back to `size` bytes.
void truncate_to(int fd, std::int64_t size) {
#if defined(_WIN32)
  _chsize_s(fd, size);
#else
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    // Nothing more can be done for a file that will not shrink; the failure is reported.
  }
#endif
}

}  // namespace

std::string folder_of(const std::string& path) {
#if defined(_WIN32)
  std::size_t cut = path.find_last_of("/\\:");
  if (cut == std::string::npos) return ".";
  // "C:NAME" lies in drive C's current folder, "C:\NAME" and "\NAME" in a root.
  if (path[cut] == ':') return path.substr(0, cut + 1) + ".";
  if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);
  return path.substr(0, cut);
#else
  std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
#endif
}

FdSink::~FdSink() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

bool FdSink::write_bytes(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  if (!whole_writes_) return store(data, size);
  struct stat before;
  if (::fstat(fd_, &before) != 0) return store(data, size);
  if (store(data, size)) return true;
  truncate_to(fd_, static_cast<std::int64_t>(before.st_size));
  return false;
}

bool FdSink::store(const char* data, std::size_t size) {
  while (size > 0) {
    auto put = ::write(fd_, data, io_count(size));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) error_ = last_error();
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool FdSink::close() {
  if (!owned_ || fd_ < 0) return true;
  int result = ::close(fd_);
  if (result != 0) error_ = last_error();
  fd_ = -1;
  return result == 0;
}

int DiskFileSystem::opened(const std::string& path, int flags) {
  int fd = open_file(path, flags);
  if (fd < 0) open_failure_ = last_error();
  return fd;
}

std::unique_ptr<ByteSource> DiskFileSystem::open_for_reading(const std::string& path) {
  int fd = opened(path, O_RDONLY);
  if (fd < 0) return nullptr;
  return std::make_unique<FdSource>(fd);
}

std::unique_ptr<ByteSink> DiskFileSystem::open_for_writing(const std::string& path) {
  return sink_for(opened(path, O_WRONLY | O_CREAT | O_TRUNC), false);
}

std::unique_ptr<ByteSink> DiskFileSystem::open_for_appending(const std::string& path) {
  return sink_for(opened(path, O_WRONLY | O_CREAT | O_APPEND), true);
}

#if defined(_WIN32)
// stat() gives no inode on Windows (st_ino is 0): the volume serial number and the file
// index say which file a path names. A handle with no access, all sharing and backup
// semantics opens directories too, and files that another program holds open.
std::optional<FileId> DiskFileSystem::identify(const std::string& path) {
  if (path.empty()) return std::nullopt;
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber,
                (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}
#else
std::optional<FileId> DiskFileSystem::identify(const std::string& path) {
  struct stat info;
  // Only a stored file can lose its content to a bulletin: devices such as /dev/null are
  // never the same file as anything.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}
#endif

#if defined(_WIN32)
namespace {

// Windows looks a name up without case and without its trailing blanks and dots: a new file
// is made under the name so trimmed, and found under any spelling of it.
std::string windows_name(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

PathFacts DiskFileSystem::examine(const std::string& path) {
  PathFacts facts;
  if (path.empty()) return facts;
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const std::string folder = folder_of(path);
    DWORD folder_attributes = GetFileAttributesA(folder.c_str());
    std::size_t cut = path.find_last_of("/\\:");
    std::string name = windows_name(cut == std::string::npos ? path : path.substr(cut + 1));
    facts.writable = folder_attributes != INVALID_FILE_ATTRIBUTES &&
                     (folder_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !name.empty();
    std::optional<FileId> folder_id = facts.writable ? identify(folder) : std::nullopt;
    if (folder_id) facts.new_file = NewFilePlace{*folder_id, name};
    return facts;
  }
  facts.id = identify(path);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts.kind = PathFacts::Kind::kFolder;
    return facts;
  }
  facts.kind = PathFacts::Kind::kFile;
  // Opening for reading changes nothing, and answers for sharing locks as well.
  int fd = open_file(path, O_RDONLY);
  facts.readable = fd >= 0;
  if (fd >= 0) ::close(fd);
  facts.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  return facts;
}
#else
namespace {

FileId id_of(const struct stat& info) {
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

PathFacts::Kind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return PathFacts::Kind::kFile;
  if (S_ISDIR(mode)) return PathFacts::Kind::kFolder;
  if (S_ISFIFO(mode)) return PathFacts::Kind::kFifo;
  if (S_ISSOCK(mode)) return PathFacts::Kind::kSocket;
  return PathFacts::Kind::kOther;
}

// Where creating the missing `path` makes its file: an open with O_CREAT follows a symbolic
// link to nothing and makes the file it points to. Gives the path of that file, or nothing
// when the links go round or the chain cannot be read.
std::optional<std::string> end_of_links(std::string path, bool& linked) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
      return errno == ENOENT ? std::optional(path) : std::nullopt;
    if (!S_ISLNK(info.st_mode)) return std::nullopt;
    char target[4096];
    auto size = ::readlink(path.c_str(), target, sizeof target);
    if (size <= 0 || static_cast<std::size_t>(size) >= sizeof target) return std::nullopt;
    linked = true;
    std::string next(target, static_cast<std::size_t>(size));
    if (next[0] != '/') {
      const std::size_t cut = path.rfind('/');
      if (cut != std::string::npos) next = path.substr(0, cut + 1) + next;
    }
    path = next;
  }
  return std::nullopt;
}

}  // namespace

PathFacts DiskFileSystem::examine(const std::string& path) {
  PathFacts facts;
  if (path.empty()) return facts;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    // A new file needs a folder that exists and takes new files, where the links lead.
    if (errno != ENOENT) return facts;
    bool linked = false;
    std::optional<std::string> made = end_of_links(path, linked);
    facts.dangling_link = linked;
    if (!made || made->back() == '/') return facts;
    const std::string folder = folder_of(*made);
    struct stat folder_info;
    // A folder that was removed (the working folder of a shell in it) takes no new file.
    if (::stat(folder.c_str(), &folder_info) != 0 || !S_ISDIR(folder_info.st_mode) ||
        folder_info.st_nlink == 0) {
      return facts;
    }
    facts.writable = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    facts.new_file = NewFilePlace{id_of(folder_info), made->substr(made->rfind('/') + 1)};
    return facts;
  }
  facts.kind = kind_of(info.st_mode);
  if (facts.kind == PathFacts::Kind::kFolder) {
    facts.id = id_of(info);
    return facts;
  }
  facts.id = identify(path);
  // A socket is never opened; a FIFO is opened once its other end is.
  if (facts.kind == PathFacts::Kind::kSocket) return facts;
  facts.readable = ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
  facts.writable = ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  return facts;
}
#endif

#if defined(_WIN32)
// rename() on Windows refuses an existing target; MoveFileEx replaces it as POSIX rename does.
bool DiskFileSystem::rename_over(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool DiskFileSystem::remove_file(const std::string& path) {
  return DeleteFileA(path.c_str()) != 0;
}
#else
bool DiskFileSystem::rename_over(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool DiskFileSystem::remove_file(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}
#endif

}  // namespace kestrum
