/*
 * Gives a test a folder of its own with byte-exact reads and writes, and the local date.
 */
#include "support/program_run.h"

#include <fstream>
#include <iterator>

#include "io/system_date.h"
#include "support/platform.h"

namespace kestrum::testing {

ScratchDirectory::ScratchDirectory() : path_(make_scratch_folder("kestrum-run-")) {}

ScratchDirectory::~ScratchDirectory() {
  // With an error code, `remove_all` reports a failed removal without throwing, which would end
  // the process from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchDirectory::read(const std::string& name) const {
  // A missing file reads as empty; `exists` tells the two apart.
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ScratchDirectory::exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

std::tm local_today() {
  std::tm local{};
  local_time(std::time(nullptr), local);
  return local;
}

}  // namespace kestrum::testing
