// The program as src/main.cpp makes it, with the fast scan of the instruction set that
// KESTRUM_INSTRUCTION_SET names, so that compare.sh times each set.
#include "instruction_set_from_environment.h"
#include "io/console.h"
#include "io/disk_file_system.h"
#include "io/standard_output.h"
#include "io/system_date.h"
#include "program/run_sequence.h"

int main(int argc, char** argv) {
  const kestrum::InstructionSet set = kestrum::bench::instruction_set_from_environment();
  kestrum::keep_standard_descriptors_open();
  kestrum::keep_running_on_failed_writes();
  kestrum::StandardOutput out;
  kestrum::StandardError errors;
  kestrum::Console console(out.sink(), errors.sink(), out.is_terminal());
  kestrum::DiskFileSystem files;
  return kestrum::run_kestrum(argc, argv, kestrum::local_system_date(), files, console, set);
}
