/*
 * Answers `platform.h` with Win32 and the C runtime. What needs POSIX files gives a fixed false,
 * -1 or 0 and does nothing, so a test has to ask `platform_rules` before it reads such an answer
 * as a failure.
 */
#include <process.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winioctl.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <stdexcept>

#include "support/platform.h"

namespace kestrum::testing {

const PlatformRules& platform_rules() {
  static const PlatformRules kRules{true, false};
  return kRules;
}

// There is no mkdtemp: names are tried until one is new.
std::filesystem::path make_scratch_folder(const std::string& prefix) {
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
    // False means that the name is taken, and another is tried; other errors throw and end the
    // search at once.
    if (std::filesystem::create_directory(path)) return path;
  }
  throw std::runtime_error("no new scratch directory");
}

void set_time_zone(const char* zone) {
  _putenv_s("TZ", zone != nullptr ? zone : "");
  _tzset();
}

bool running_as_root() {
  return false;
}

bool hand_over(const std::filesystem::path&, std::uint32_t, std::uint32_t, unsigned) {
  return false;
}

bool make_fifo(const std::filesystem::path&) {
  return false;
}

// NTFS keeps a file whole on the disk unless it is marked sparse before it grows.
bool make_sparse_file(const std::filesystem::path& path, std::uint64_t size) {
  HANDLE file = CreateFileA(path.string().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // `CreateFileA` reports failure with this value, not with null.
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  // The result is left out of `made`: where the file system has no sparse files, the file is still
  // made, at its full cost in room.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  // `SetEndOfFile` puts the end where the file pointer stands, so the pointer moves first.
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  // Closed first, so that the handle is released even when the sizing failed.
  return CloseHandle(file) && made;
}

bool make_socket(const std::filesystem::path&) {
  return false;
}

int hold_fifo(const std::filesystem::path&) {
  return -1;
}

// Takes the -1 that `hold_fifo` gives here, so a test may close what it got without asking.
void close_descriptor(int) {}

int lowest_free_descriptor() {
  return -1;
}

bool descriptor_open(int) {
  return false;
}

unsigned set_umask(unsigned) {
  return 0;
}

std::uint64_t process_number() {
  return static_cast<std::uint64_t>(_getpid());
}

bool make_null_device(const std::filesystem::path&) {
  return false;
}

int in_private_devices(const std::function<int()>&) {
  return -1;
}

}  // namespace kestrum::testing
