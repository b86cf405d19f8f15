// Paths as this system spells them: which are taken from the current folder, how a folder and
// a name join, and names that differ only in letter case.
#pragma once

#include <optional>
#include <string>

namespace kestrum {

// Whether `path` is taken from the folder a run starts in ("ACTIVITY.1", "logs/ACTIVITY.1",
// and on Windows "C:ACTIVITY.1" too).
bool is_relative_path(const std::string& path);

// `name` in `folder`, with this system's separator.
std::string joined_path(const std::string& folder, const std::string& name);

// The folder this process runs in, whole; empty when the system cannot say (a deleted folder).
std::string current_folder();

// The name in `path`'s folder that differs from `path`'s own only in ASCII letter case, when
// there is one and `path` itself is missing; nothing where names compare without case.
std::optional<std::string> name_in_other_case(const std::string& path);

}  // namespace kestrum
