/*
 * Fills a ParameterSet through a table of bounded reads, then turns the raw stored lines into
 * paths, titles and a call filter. A line end that fitted stays in its field, so the later
 * functions strip it or look only at the first character.
 */
#include "run/parameter_file.h"

#include <algorithm>
#include <cstring>

#include "io/fixed_text.h"

namespace kestrum {

std::string parameter_file_path(const char* first_argument) {
  if (first_argument != nullptr && first_argument[0] != '\0') return first_argument;
  return kDefaultParameterFile;
}

int read_parameter_file(TextReader& file, ParameterSet& settings, ParameterReads* reads) {
  // The settings follow the reads, not the physical lines: a line cut at its limit shifts
  // every later setting, exactly as the board's own tools have always read the file.
  for (int number = 1; number <= kSettingCount; ++number) {
    const SettingRow& setting = kSettings[number - 1];
    std::size_t taken = file.read_line(setting.field(settings), setting.limit);
    if (reads != nullptr) reads->taken[number - 1] = taken;
    // Even an empty line gives its line end, so zero means the input has ended. Fields before this
    // one are already filled; later ones are untouched.
    if (taken == 0) return number;
  }
  return 0;
}

std::string resolve_path(const char* setting, const char* default_name) {
  std::size_t length = std::strlen(setting);
  // This also catches the empty setting, so the index length - 1 below cannot wrap.
  if (length <= 1) return default_name;
  if (setting[length - 1] == '\n') --length;
  return std::string(setting, length);
}

std::string_view title_text(const char (&stored)[ParameterSet::kTitleLimit + 1]) {
  const std::string_view text = stored_text(stored);
  return text.substr(0, text.empty() ? 0 : text.size() - 1);
}

BulletinTitles bulletin_titles(const ParameterSet& settings) {
  return {title_text(settings.title_line_1), title_text(settings.title_line_2)};
}

CallFilter call_filter(const ParameterSet& settings) {
  CallFilter filter;
  filter.hide_local_logons = settings.local_logons[0] == 'N';
  filter.tags = stored_text(settings.tag_filter);
  // front() on an empty view is undefined, so an empty line gets a NUL, which selects no mode.
  const char mode = filter.tags.empty() ? '\0' : filter.tags.front();
  if (mode == 'E') filter.mode = CallFilter::Mode::kExclude;
  if (mode == 'I') filter.mode = CallFilter::Mode::kInclude;
  return filter;
}

}  // namespace kestrum
