// Text from outside (a setting, an argument) as it is shown on a terminal: every byte that
// would not show, written out, so that it reads the same on any terminal and drives none.
#pragma once

#include <string>
#include <string_view>

namespace kestrum {

// Bytes with every one that is not printable ASCII, and trailing blanks, written out in angle
// brackets: "<ESC>", "<TAB>", "<C3>", "<blank>".
std::string escaped(std::string_view bytes);

}  // namespace kestrum
