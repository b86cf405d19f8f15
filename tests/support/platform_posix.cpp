/*
 * Answers `platform.h` with POSIX calls and a few of Linux's own. Most functions wrap one or two
 * system calls and turn failure into false or -1, leaving the test to decide what that means.
 * `in_private_devices` does more: it forks, rearranges the child's mounts and brings the result
 * back as an exit status.
 */
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "support/platform.h"

namespace kestrum::testing {

const PlatformRules& platform_rules() {
  static const PlatformRules kRules{false, true};
  return kRules;
}

std::filesystem::path make_scratch_folder(const std::string& prefix) {
  // `mkdtemp` needs the six X's at the end and writes the chosen name over them, hence a string it
  // may change.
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
  // `localtime_r` need not look at TZ again by itself, so a change counts for sure only after
  // this.
  tzset();
}

bool running_as_root() {
  return geteuid() == 0;
}

bool hand_over(const std::filesystem::path& path, std::uint32_t owner, std::uint32_t group,
               unsigned mode) {
  // `chown` can clear the set-user-ID and set-group-ID bits, so the mode is set last.
  return ::chown(path.c_str(), static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0 &&
         ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool make_fifo(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0666) == 0;
}

bool make_sparse_file(const std::filesystem::path& path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool made = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  // The close stands first so that the descriptor is released even when `ftruncate` failed.
  return ::close(fd) == 0 && made;
}

bool make_socket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  // Strictly less, to leave room for the ending NUL: where `sun_path` has 108 bytes, a path of 107
  // fits.
  bool made = name.size() < sizeof address.sun_path;
  if (made) {
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    // The bind creates the socket's file, which stays after the descriptor is closed.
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

unsigned set_umask(unsigned mask) {
  return static_cast<unsigned>(::umask(static_cast<mode_t>(mask)));
}

std::uint64_t process_number() {
  return static_cast<std::uint64_t>(::getpid());
}

bool make_null_device(const std::filesystem::path& path) {
  return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

int in_private_devices(const std::function<int()>& body) {
  if (::geteuid() != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  // The mounts are made private before the tmpfs goes over /dev, or it could spread to the
  // parent's namespace. The child leaves by `_exit`, so the parent's exit handlers and unwritten
  // output do not run a second time. The mask keeps the body's result within 0 to 127, clear of
  // 255: a body giving -1 comes back as 127.
  if (child == 0) {
    // 255: no namespace could be made here.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/dev", "tmpfs", 0, nullptr) != 0 ||
        ::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod("/dev/full", S_IFCHR | 0666, makedev(1, 7)) != 0) {
      ::_exit(255);
    }
    ::_exit(body() & 0x7f);
  }
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  // A child ended by a signal gives -1 as well.
  if (!WIFEXITED(wait_status) || WEXITSTATUS(wait_status) == 255) return -1;
  return WEXITSTATUS(wait_status);
}

}  // namespace kestrum::testing
