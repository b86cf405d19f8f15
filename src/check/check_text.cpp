#include "check/check_text.h"

#include "run/parameter_file.h"

namespace kestrum {

std::string setting_name(int index) {
  return "setting " + std::to_string(index + 1) + " (" + std::string(kSettings[index].name) + ")";
}

// Bytes in quotes, escaped.
std::string shown(std::string_view bytes) {
  // Appended in steps: a literal plus a temporary string draws a false -Wrestrict from g++ 12.
  std::string out = "\"";
  out += escaped(bytes);
  out += '"';
  return out;
}

// True when `text` holds bytes above 127 and every one of them belongs to a well-formed
// UTF-8 sequence: text written in UTF-8 rather than in the bulletins' CP437.
bool looks_like_utf8(std::string_view text) {
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                         : lead >= 0xe0 && lead <= 0xef ? 3
                         : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
    }
    any = true;
    i += length;
  }
  return any;
}

// A path as it stands, or in quotes when it holds a byte that would not show.
std::string path_text(const std::string& path) {
  const std::string quoted = shown(path);
  return quoted.size() == path.size() + 2 ? path : quoted;
}

std::string shell_word(std::string_view word) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/+-,:@%=";
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string_view::npos) {
    return std::string(word);
  }
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string count_of(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace kestrum
