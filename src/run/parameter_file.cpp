#include "run/parameter_file.h"

#include <cstring>

namespace kestrum {

std::string parameter_file_path(const char* first_argument) {
  if (first_argument != nullptr && first_argument[0] != '\0') return first_argument;
  return kDefaultParameterFile;
}

int read_parameter_file(TextReader& file, ParameterSet& settings) {
  struct Line {
    char* field;
    std::size_t limit;
  };
  // The settings follow the reads, not the physical lines: a line cut at its limit shifts
  // every later setting, exactly as the board's own tools have always read the file.
  const Line lines[] = {
      {settings.title_line_1, ParameterSet::kTitleLimit},
      {settings.title_line_2, ParameterSet::kTitleLimit},
      {settings.local_logons, ParameterSet::kLocalLogonsLimit},
      {settings.log_path, ParameterSet::kPathLimit},
      {settings.tag_filter, ParameterSet::kTagFilterLimit},
      {settings.text_bulletin_path, ParameterSet::kPathLimit},
      {settings.ansi_bulletin_path, ParameterSet::kPathLimit},
  };
  int number = 1;
  for (const Line& line : lines) {
    if (file.read_line(line.field, line.limit) == 0) return number;
    ++number;
  }
  return 0;
}

std::string resolve_path(const char* setting, const char* default_name) {
  std::size_t length = std::strlen(setting);
  if (length <= 1) return default_name;
  if (setting[length - 1] == '\n') --length;
  return std::string(setting, length);
}

}  // namespace kestrum
