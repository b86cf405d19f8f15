#include "run/escaped_text.h"

namespace kestrum {

// Bytes with every one that is not printable ASCII, and trailing blanks, written out in angle
// brackets.
std::string escaped(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t trailing = bytes.size();
  while (trailing > 0 && bytes[trailing - 1] == ' ') --trailing;
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == ' ' && i >= trailing) {
      out += "<blank>";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else if (c == 0) {
      out += "<NUL>";
    } else if (c == '\t') {
      out += "<TAB>";
    } else if (c == '\r') {
      out += "<CR>";
    } else if (c == 0x1b) {
      out += "<ESC>";
    } else if (c == 0x7f) {
      out += "<DEL>";
    } else {
      out += '<';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
      out += '>';
    }
  }
  return out;
}

}  // namespace kestrum
