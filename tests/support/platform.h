// Which rules the system the tests run on has, and the few things the tests do that each
// system does its own way: the tests ask here, never the compiler. Each system's answers are
// in platform_posix.cpp and platform_windows.cpp, the build taking the one for its system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrum::testing {

struct PlatformRules {
  // Names are looked up without case and without their trailing blanks and dots, and "\" and
  // drive letters take part in paths (Windows).
  bool windows_names;
  // Symbolic links, FIFOs, sockets, the devices of /dev, started programs' descriptors and
  // limits, and permission bits that bind all but root (POSIX).
  bool posix_files;
};

// The rules of the system the tests run on.
const PlatformRules& platform_rules();

// A new folder under the temporary folder, its name beginning with `prefix`.
std::filesystem::path make_scratch_folder(const std::string& prefix);

// TZ for the C library's local time: set to `zone`, or taken away with nullptr.
void set_time_zone(const char* zone);

// True when the tests run as root, whom permissions do not bind; false where there is none.
bool running_as_root();

// With POSIX files only; elsewhere each makes nothing and gives false or -1.
// Gives `path` to `owner` and `group` with the permission bits `mode` (chown, then chmod): for
// root only.
bool hand_over(const std::filesystem::path& path, std::uint32_t owner, std::uint32_t group,
               unsigned mode);
bool make_fifo(const std::filesystem::path& path);
bool make_socket(const std::filesystem::path& path);
// A descriptor that holds the FIFO at `path` open at both ends, so that an open for writing
// finds a reader at once; -1 when it cannot be opened.
int hold_fifo(const std::filesystem::path& path);
void close_descriptor(int fd);
// The descriptor that the next open takes, found by an open and a close of the null device.
int lowest_free_descriptor();
bool descriptor_open(int fd);

// A file of `size` bytes of zeros at `path` that takes no room on a disk that can hold such a
// file (a sparse file); false when it cannot be made.
bool make_sparse_file(const std::filesystem::path& path, std::uint64_t size);

// Sets the process's file mode creation mask, giving the one before; 0 and nothing set
// without POSIX files.
unsigned set_umask(unsigned mask);

// The number the system knows this process by.
std::uint64_t process_number();

// With POSIX files, as root: a character device at `path` that is the null device, made by
// the test (never one of the machine's own); false elsewhere.
bool make_null_device(const std::filesystem::path& path);

// Runs `body` in a child process with a private mount namespace whose /dev is a fresh tmpfs
// holding null and full device nodes of the child's own, so that nothing `body` does to them
// reaches the machine's; gives what `body` gave, or -1 where no such namespace can be made.
int in_private_devices(const std::function<int()>& body);

}  // namespace kestrum::testing
