// Expected bulletin lines written the way a person reads them: box-drawing characters as
// their Unicode look-alikes and palette entries as {NAME}; turned here into CP437 bytes and
// escape sequences, so tests spell out every byte without pasting program output.
#pragma once

#include <string>
#include <string_view>

namespace kestrum::testing {

// CP437 bytes of `readable`: box characters become their glyph bytes, {NAME} its sequence.
std::string bulletin_bytes(std::string_view readable);

// A whole bulletin: each readable line followed by CR LF.
std::string bulletin_lines(std::initializer_list<std::string_view> lines);

// Deletes every palette sequence, leaving the characters between them.
std::string without_palette(std::string_view ansi);

}  // namespace kestrum::testing
