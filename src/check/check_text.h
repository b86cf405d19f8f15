// How the parameter-file check writes what it quotes: every byte that would not show, written
// out, so a setting reads the same on any terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/escaped_text.h"

namespace kestrum {

// "setting N (its name)", for setting index `index` (0 to 6).
std::string setting_name(int index);
// Bytes in quotes, escaped.
std::string shown(std::string_view bytes);
// True when `text` holds bytes above 127 and every one of them belongs to a well-formed
// UTF-8 sequence: text written in UTF-8 rather than in the bulletins' CP437.
bool looks_like_utf8(std::string_view text);
// A path as it stands, or in quotes when it holds a byte that would not show.
std::string path_text(const std::string& path);
// A word as a POSIX shell takes it: as it stands when it holds only characters a shell
// leaves alone, else in single quotes.
std::string shell_word(std::string_view word);
// "1 call", "2 calls".
std::string count_of(std::uint64_t count, std::string_view one, std::string_view many);

}  // namespace kestrum
