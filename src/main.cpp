#include <unistd.h>

#include "run/console.h"
#include "run/posix_file_system.h"
#include "run/run_sequence.h"
#include "run/system_date.h"

// The benchmarks also build this program on the plain reference scan, to compare against.
#ifdef KESTRUM_PLAIN_SCAN
constexpr kestrum::ScanStrategy kStrategy = kestrum::ScanStrategy::kPlain;
#else
constexpr kestrum::ScanStrategy kStrategy = kestrum::ScanStrategy::kFast;
#endif

int main(int argc, char** argv) {
  kestrum::FdSink standard_output(STDOUT_FILENO, false);
  kestrum::Console console(standard_output, isatty(STDOUT_FILENO) == 1);
  kestrum::PosixFileSystem files;
  return kestrum::run_kestrum(argc, argv, kestrum::local_system_date(), files, console, kStrategy);
}
