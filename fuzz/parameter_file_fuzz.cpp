// The parameter-file reader on any bytes, delivered in pieces of any size: the seven settings
// and the three paths must be what a plain reading of the text-mode rules gives.
//
// Input: one byte that sets the size of each raw read (1 to 256 bytes), then the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "io/text_reader.h"
#include "parameter_model.h"
#include "run/parameter_file.h"
#include "support/memory_file.h"

namespace {

using kestrum::ParameterSet;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "parameter file: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

  kestrum::MemorySource source(file, piece);
  kestrum::TextReader reader(source);
  ParameterSet settings;
  int missing = kestrum::read_parameter_file(reader, settings);

  // Every setting is one bounded read: up to and including the next line end, or its limit.
  const char* const stored[7] = {settings.title_line_1,      settings.title_line_2,
                                 settings.local_logons,      settings.log_path,
                                 settings.tag_filter,        settings.text_bulletin_path,
                                 settings.ansi_bulletin_path};
  const kestrum::model::Settings expected = kestrum::model::read_settings(file);
  for (std::size_t i = 0; i < 7; ++i) {
    // The bytes taken, then a NUL, then nothing but the zeros the field started with.
    std::string bytes = expected.taken[i];
    bytes.resize(kestrum::model::kLimits[i] + 1, '\0');
    if (std::memcmp(stored[i], bytes.data(), bytes.size()) != 0) {
      fail("a setting is not what its bounded read gives");
    }
  }
  if (missing != expected.missing) fail("the missing line is not the first one the file lacks");
  if (missing != 0) return 0;

  const std::pair<const char*, const char*> paths[3] = {
      {settings.log_path, kestrum::kDefaultLogFile},
      {settings.text_bulletin_path, kestrum::kDefaultTextBulletin},
      {settings.ansi_bulletin_path, kestrum::kDefaultAnsiBulletin},
  };
  for (const auto& [setting, default_name] : paths) {
    std::string path = kestrum::resolve_path(setting, default_name);
    if (path !=
        kestrum::model::path(std::string_view(setting, ParameterSet::kPathLimit), default_name)) {
      fail("a path is not its setting less the line end");
    }
    if (path.empty() || path.size() > ParameterSet::kPathLimit ||
        path.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
      fail("a path is empty, too long, or holds a line end or a NUL");
    }
  }
  return 0;
}
