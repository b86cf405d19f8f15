#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "io/disk_calls.h"
#include "io/disk_file_system.h"

namespace kestrum {
namespace disk_calls {
namespace {

constexpr int kCreateMode = _S_IREAD | _S_IWRITE;

// Windows' read and write take an unsigned int count and return an int; one moves at most
// this many bytes, the loops around them do the rest.
unsigned int io_count(std::size_t size) {
  return static_cast<unsigned int>(std::min<std::size_t>(size, 1u << 30));
}

}  // namespace

// Descriptors of the C runtime are not inherited unless asked for: O_CLOEXEC has no need here.
int open(const std::string& path, OpenMode mode) {
  int flags = O_RDONLY;
  if (mode == OpenMode::kWrite) flags = O_WRONLY | O_CREAT | O_TRUNC;
  if (mode == OpenMode::kAppend) flags = O_WRONLY | O_CREAT | O_APPEND;
  return ::open(path.c_str(), flags | O_BINARY, kCreateMode);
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
  _chsize_s(fd, size);
}

}  // namespace disk_calls

std::string folder_of(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\:");
  if (cut == std::string::npos) return ".";
  // "C:NAME" lies in drive C's current folder, "C:\NAME" and "\NAME" in a root.
  if (path[cut] == ':') return path.substr(0, cut + 1) + ".";
  if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);
  return path.substr(0, cut);
}

// Windows looks a name up without its trailing blanks and dots.
bool system_drops_trailing_blanks() {
  return true;
}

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
  int fd = disk_calls::open(path, disk_calls::OpenMode::kRead);
  facts.readable = fd >= 0;
  if (fd >= 0) disk_calls::close(fd);
  facts.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  return facts;
}

// rename() on Windows refuses an existing target; MoveFileEx replaces it as POSIX rename does.
bool DiskFileSystem::rename_over(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool DiskFileSystem::remove_file(const std::string& path) {
  return DeleteFileA(path.c_str()) != 0;
}

}  // namespace kestrum
