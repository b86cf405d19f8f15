#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "support/platform.h"

namespace kestrum::testing {

const PlatformRules& platform_rules() {
  static const PlatformRules rules{false, true};
  return rules;
}

std::filesystem::path make_scratch_folder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void set_time_zone(const char* zone) {
  if (zone != nullptr) {
    setenv("TZ", zone, 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

bool running_as_root() {
  return geteuid() == 0;
}

bool make_fifo(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0666) == 0;
}

bool make_socket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  bool made = name.size() < sizeof address.sun_path;
  if (made) {
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ::close(fd);
  return made;
}

int hold_fifo(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDWR | O_NONBLOCK);
}

void close_descriptor(int fd) {
  ::close(fd);
}

int lowest_free_descriptor() {
  const int fd = ::open("/dev/null", O_RDONLY);
  ::close(fd);
  return fd;
}

bool descriptor_open(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

}  // namespace kestrum::testing
