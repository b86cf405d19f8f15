#include <direct.h>

#include <vector>

#include "io/folder_names.h"

namespace kestrum {

bool is_relative_path(const std::string& path) {
  // "\NAME" and "C:\NAME" stand from a root; "C:NAME" from drive C's current folder.
  if (path.empty()) return true;
  if (path[0] == '\\' || path[0] == '/') return false;
  return !(path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
}

std::string joined_path(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  const char last = folder.back();
  return folder + (last == '\\' || last == '/' || last == ':' ? "" : "\\") + name;
}

std::string current_folder() {
  std::vector<char> buffer(32768);
  if (::_getcwd(buffer.data(), static_cast<int>(buffer.size())) == nullptr) return {};
  return buffer.data();
}

// Windows finds a file under any spelling of its name.
std::optional<std::string> name_in_other_case(const std::string&) {
  return std::nullopt;
}

}  // namespace kestrum
