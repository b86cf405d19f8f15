#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "io/console.h"
#include "io/posix_file_system.h"
#include "io/system_date.h"
#include "run/run_sequence.h"

namespace {

#if defined(_WIN32)
// In binary mode, so the console gets the same bytes as on every other system.
int standard_output() {
  int fd = _fileno(stdout);
  _setmode(fd, _O_BINARY);
  return fd;
}
bool is_terminal(int fd) {
  return _isatty(fd) != 0;
}
void keep_running_on_failed_writes() {}
#else
int standard_output() {
  return STDOUT_FILENO;
}
bool is_terminal(int fd) {
  return isatty(fd) == 1;
}
// A console nobody reads and a file larger than the size limit are failed writes, not reasons
// to stop halfway: the run finishes and reports what it could not write.
void keep_running_on_failed_writes() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  keep_running_on_failed_writes();
  int out = standard_output();
  kestrum::FdSink standard_output_sink(out, false);
  kestrum::Console console(standard_output_sink, is_terminal(out));
  kestrum::PosixFileSystem files;
  return kestrum::run_kestrum(argc, argv, kestrum::local_system_date(), files, console);
}
