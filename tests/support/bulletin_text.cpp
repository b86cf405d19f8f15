/*
 * Turns readable bulletin text into output bytes through one table of spellings. The encoder walks
 * its input left to right and swaps each spelling for its bytes, and the line builder calls it
 * once per line. The palette remover searches the same table by bytes instead, so a new palette
 * row serves both directions.
 */
#include "support/bulletin_text.h"

#include <stdexcept>

namespace kestrum::testing {
namespace {

struct Spelling {
  std::string_view readable;
  std::string_view bytes;
};

// The thirteen glyphs (the blank is itself), two blocks and the eleven palette entries, by their
// names.
constexpr Spelling kSpellings[] = {
    {"╒", "\xd5"},
    {"─", "\xc4"},
    {"═", "\xcd"},
    {"╕", "\xb8"},
    {"│", "\xb3"},
    {"╘", "\xd4"},
    {"╛", "\xbe"},
    {"├", "\xc3"},
    {"┤", "\xb4"},
    {"┬", "\xc2"},
    {"┴", "\xc1"},
    {"┼", "\xc5"},
    // The bar chart's blocks.
    {"█", "\xdb"},
    {"▄", "\xdc"},
    {"{BLUE}", "\x1b[34m"},
    {"{RED}", "\x1b[31m"},
    {"{GREEN}", "\x1b[32m"},
    {"{YELLOW}", "\x1b[33m"},
    {"{CYAN}", "\x1b[36m"},
    {"{MAGENTA}", "\x1b[35m"},
    {"{WHITE}", "\x1b[37m"},
    {"{CLEAR_SCREEN}", "\x1b[2J"},
    {"{RESET}", "\x1b[0m"},
    {"{BLINK_MAGENTA}", "\x1b[5;35m"},
    {"{BRIGHT_RED}", "\x1b[0;1;31m"},
    {"{FF}", "\x0c"},
};

}  // namespace

std::string bulletin_bytes(std::string_view readable) {
  std::string bytes;
  while (!readable.empty()) {
    bool matched = false;
    for (const Spelling& s : kSpellings) {
      // Near the end of the input substr returns a shorter view, which simply fails to match.
      if (readable.substr(0, s.readable.size()) == s.readable) {
        bytes += s.bytes;
        readable.remove_prefix(s.readable.size());
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // Other ASCII is copied as it stands, but an unmatched brace or non-ASCII byte throws, so a
    // misspelt {GREN} cannot slip into the expected bytes.
    if (static_cast<unsigned char>(readable[0]) >= 0x80 || readable[0] == '{') {
      throw std::invalid_argument("unknown spelling in: " + std::string(readable));
    }
    bytes += readable[0];
    readable.remove_prefix(1);
  }
  return bytes;
}

std::string bulletin_lines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) bytes += bulletin_bytes(line) + "\r\n";
  return bytes;
}

std::string without_palette(std::string_view ansi) {
  std::string text;
  for (std::size_t i = 0; i < ansi.size();) {
    bool matched = false;
    for (const Spelling& s : kSpellings) {
      // Only brace spellings are deleted; {FF} is excepted, so form feeds stay.
      // "\x1b[31mHi\x1b[0m" skips five bytes, copies "Hi", then skips four.
      if (s.readable.front() == '{' && s.readable != "{FF}" &&
          ansi.substr(i, s.bytes.size()) == s.bytes) {
        i += s.bytes.size();
        matched = true;
        break;
      }
    }
    if (!matched) text += ansi[i++];
  }
  return text;
}

}  // namespace kestrum::testing
