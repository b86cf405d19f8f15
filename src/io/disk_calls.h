// The few calls the real disk makes that each system spells its own way; each system's are in
// disk_file_system_posix.cpp and disk_file_system_windows.cpp, the build taking the one for
// its system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrum::disk_calls {

enum class OpenMode { kRead, kWrite, kAppend };

// A descriptor for `path` in binary mode that no started program inherits: kWrite creates or
// empties the file, kAppend creates it when missing. Below 0, with errno set, on failure.
int open(const std::string& path, OpenMode mode);
// One read or write of at most 1 GiB; below 0, with errno set, on failure.
std::ptrdiff_t read(int fd, char* buffer, std::size_t size);
std::ptrdiff_t write(int fd, const char* data, std::size_t size);
int close(int fd);
// The size of the open file, or nothing when the system cannot tell.
std::optional<std::int64_t> size_of(int fd);
// True when the open `fd` is a folder, or when the system cannot tell what it is.
bool is_folder(int fd);
// Cuts the file back to `size` bytes; a file that will not shrink stays as it is.
void truncate_to(int fd, std::int64_t size);

}  // namespace kestrum::disk_calls
