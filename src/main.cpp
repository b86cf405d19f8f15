// The program's entry: the real disk, console and clock handed to the run.
#include "io/console.h"
#include "io/disk_file_system.h"
#include "io/standard_output.h"
#include "io/system_date.h"
#include "program/run_sequence.h"

int main(int argc, char** argv) {
  kestrum::keep_standard_descriptors_open();  // before anything is opened
  kestrum::keep_running_on_failed_writes();
  kestrum::StandardOutput out;
  kestrum::StandardError errors;
  kestrum::Console console(out.sink(), errors.sink(), out.is_terminal());
  kestrum::DiskFileSystem files;
  return kestrum::run_kestrum(argc, argv, kestrum::local_system_date(), files, console);
}
