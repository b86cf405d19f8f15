// The callers a run leaves out by name: from --hide and from the files of --hide-file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "scan/hidden_names.h"

namespace kestrum {

// A hide file is a short list; anything longer is the wrong file, and the bound also ends the
// read of an endless one (a device, a pipe that never closes).
inline constexpr std::size_t kHideFileLimit = 65536;

// The one line that refuses `refusal` of a name from `origin` ("--hide", or the file and line).
std::string hidden_name_complaint(HiddenNames::Refusal refusal, std::string_view origin);

// Adds the names of the file at `path` to `names`: one name a line, LF or CR LF, a Ctrl-Z ends
// the text; blank lines and lines whose first character that is not a blank is "#" are
// skipped. Gives the complaint when the file cannot be read or holds a name that is refused.
std::optional<std::string> read_hide_file(FileSystem& files, const std::string& path,
                                          HiddenNames& names);

}  // namespace kestrum
