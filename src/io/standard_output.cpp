#include "io/standard_output.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace kestrum {
namespace {

#if defined(_WIN32)
// In binary mode, so the console gets the same bytes as on every other system.
int standard_output_fd() {
  int fd = _fileno(stdout);
  _setmode(fd, _O_BINARY);
  return fd;
}
#else
int standard_output_fd() {
  return STDOUT_FILENO;
}
#endif

}  // namespace

StandardOutput::StandardOutput() : fd_(standard_output_fd()), sink_(fd_, false) {}

bool StandardOutput::is_terminal() const {
#if defined(_WIN32)
  return _isatty(fd_) != 0;
#else
  return isatty(fd_) == 1;
#endif
}

void keep_running_on_failed_writes() {
#if !defined(_WIN32)
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace kestrum
