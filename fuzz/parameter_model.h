// The parameter file read straight from the text-mode rules, with nothing of the program's own
// reader: what each fuzz target compares the program's settings and paths with.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrum::model {

// The file as a program reading it in text mode sees it: it ends at the first Ctrl-Z and each
// CR LF is one line end.
inline std::string text_mode(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

// The seven settings: each one read takes up to and including the next line end, or its
// limit of characters; a read that finds the file at its end makes that line the missing one.
struct Settings {
  int missing = 0;                   // 0, or the number of the first missing line
  std::array<std::string, 7> taken;  // what each read took, line end included
};

inline constexpr std::size_t kLimits[7] = {70, 70, 4, 59, 78, 59, 59};

inline Settings read_settings(std::string_view bytes) {
  Settings settings;
  std::string text = text_mode(bytes);
  std::size_t at = 0;
  for (int number = 1; number <= 7; ++number) {
    if (at == text.size()) {
      settings.missing = number;
      break;
    }
    std::size_t end = text.find('\n', at);
    std::size_t count = end == std::string::npos ? text.size() - at : end - at + 1;
    if (count > kLimits[number - 1]) count = kLimits[number - 1];
    settings.taken[static_cast<std::size_t>(number - 1)] = text.substr(at, count);
    at += count;
  }
  return settings;
}

// The path a setting names: its text up to the first NUL, less its line end, when that holds
// more than one character; else the default.
inline std::string path(std::string_view setting, std::string_view default_name) {
  setting = setting.substr(0, setting.find('\0'));
  if (setting.size() <= 1) return std::string(default_name);
  if (setting.back() == '\n') setting.remove_suffix(1);
  return std::string(setting);
}

}  // namespace kestrum::model
