// The --template file: read whole before any file of the run is touched, and compiled once.
#pragma once

#include <optional>
#include <string>

#include "io/file_system.h"
#include "render/bulletin_template.h"

namespace kestrum {

// Reads the template at `path` (at most kTemplateLimit bytes, and only from a file: a device
// or a pipe could be endless) and compiles it into `compiled`. Gives the one line that refuses
// the run when it cannot be read or holds a fault, naming the line and column.
std::optional<std::string> read_template_file(FileSystem& files, const std::string& path,
                                              BulletinTemplate& compiled);

}  // namespace kestrum
