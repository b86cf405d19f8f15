#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "io/disk_calls.h"
#include "io/disk_file_system.h"

namespace kestrum {
namespace disk_calls {
namespace {

constexpr mode_t kCreateMode = 0666;

// One read or write moves at most this many bytes; the loops around them do the rest.
std::size_t io_count(std::size_t size) {
  return std::min<std::size_t>(size, 1u << 30);
}

}  // namespace

int open(const std::string& path, OpenMode mode) {
  int flags = O_RDONLY;
  if (mode == OpenMode::kWrite) flags = O_WRONLY | O_CREAT | O_TRUNC;
  if (mode == OpenMode::kAppend) flags = O_WRONLY | O_CREAT | O_APPEND;
  return ::open(path.c_str(), flags | O_CLOEXEC, kCreateMode);
}

std::ptrdiff_t read(int fd, char* buffer, std::size_t size) {
  return ::read(fd, buffer, io_count(size));
}

std::ptrdiff_t write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, io_count(size));
}

int close(int fd) {
  return ::close(fd);
}

std::optional<std::int64_t> size_of(int fd) {
  struct stat info;
  // An error log past 4 GiB is cut back to this size when a record cannot be written whole.
  static_assert(sizeof info.st_size >= 8, "64-bit file sizes: build with the project's CMake");
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

bool is_folder(int fd) {
  struct stat info;
  return ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode);
}

void truncate_to(int fd, std::int64_t size) {
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    // Nothing more can be done for a file that will not shrink; the failure is reported.
  }
}

}  // namespace disk_calls

std::string folder_of(const std::string& path) {
  std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

bool system_drops_trailing_blanks() {
  return false;
}

std::optional<FileId> DiskFileSystem::identify(const std::string& path) {
  struct stat info;
  // Only a stored file can lose its content to a bulletin: devices such as /dev/null are
  // never the same file as anything.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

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
      if (cut != std::string::npos) next.insert(0, path, 0, cut + 1);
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

bool DiskFileSystem::rename_over(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool DiskFileSystem::remove_file(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

}  // namespace kestrum
