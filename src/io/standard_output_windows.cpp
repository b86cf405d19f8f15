#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "io/standard_output.h"

namespace kestrum {
namespace {

// In binary mode, so the console gets the same bytes as on every other system.
int binary_fd(std::FILE* stream) {
  int fd = _fileno(stream);
  if (fd >= 0) _setmode(fd, _O_BINARY);  // below 0 when the process has no such stream
  return fd;
}

}  // namespace

StandardOutput::StandardOutput() : fd_(binary_fd(stdout)), sink_(fd_, false) {}

bool StandardOutput::is_terminal() const {
  return _isatty(fd_) != 0;
}

StandardError::StandardError() : sink_(binary_fd(stderr), false) {}

// The C runtime keeps descriptors 0 to 2 for the standard streams even when the process was
// started without them, so no file the run opens can take their place.
void keep_standard_descriptors_open() {}

// Windows raises no signal for a closed pipe or a size limit: the write fails.
void keep_running_on_failed_writes() {}

}  // namespace kestrum
