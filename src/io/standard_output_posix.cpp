#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "io/standard_output.h"

namespace kestrum {

StandardOutput::StandardOutput() : fd_(STDOUT_FILENO), sink_(fd_, false) {}

bool StandardOutput::is_terminal() const {
  return isatty(fd_) == 1;
}

StandardError::StandardError() : sink_(STDERR_FILENO, false) {}

void keep_standard_descriptors_open() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one closed, as those below it are open by now.
    int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

void keep_running_on_failed_writes() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kestrum
