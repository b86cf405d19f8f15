// The callers a run leaves out by name: from --hide and from the files of --hide-file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "io/file_system.h"
#include "scan/hidden_names.h"

namespace kestrum {

// A hide file is a short list; anything longer is the wrong file, and the bound also ends the
// read of an endless one (a device, a pipe that never closes).
inline constexpr std::size_t kHideFileLimit = 65536;

// The one line that refuses `refusal` of a name from `origin` ("--hide", or the file and line).
std::string hidden_name_complaint(HiddenNames::Refusal refusal, std::string_view origin);

// The one line that refuses the hide file at `path` for `why` (": cannot be read").
std::string hide_file_complaint(std::string_view path, std::string_view why);
// The one line for a hide file that cannot be opened or read, with the reason the system gave
// for `error`, as a run's reason line gives it.
std::string hide_file_unreadable(std::string_view path, std::error_code error);

// Adds the names of the hide file at `path`, read from `source`, to `names`: one name a line,
// LF or CR LF, a Ctrl-Z ends the text; blank lines and lines whose first character that is not
// a blank is "#" are skipped, and a UTF-8 byte order mark at the start, which some editors
// write, is skipped too (`marked` tells). Gives the complaint when the file cannot be read to
// its end within `limit` bytes or holds a name that is refused.
std::optional<std::string> read_hide_names(ByteSource& source, const std::string& path,
                                           std::size_t limit, HiddenNames& names, bool& marked);

// The same for the file at `path`, opened here.
std::optional<std::string> read_hide_file(FileSystem& files, const std::string& path,
                                          HiddenNames& names);

}  // namespace kestrum
