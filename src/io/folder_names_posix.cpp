/*
 * Tells how paths read on a POSIX system, where only "/" separates folders. The first two path
 * functions work on the text alone, while current_folder and name_in_other_case ask the system.
 * The latter searches a missing name's folder for an entry equal but for the case of ASCII
 * letters, and the first match in listing order wins.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "io/file_system.h"
#include "io/folder_names.h"

namespace kestrum {
namespace {

char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_but_case(const char* a, const std::string& b) {
  const std::size_t size = std::strlen(a);
  if (size != b.size()) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

}  // namespace

bool is_relative_path(const std::string& path) {
  return path.empty() || path[0] != '/';
}

std::string joined_path(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

std::string current_folder() {
  std::vector<char> buffer(4096);
  // ERANGE means the buffer is too small, so it doubles from 4096 up to 2097152 bytes; any other
  // error gives an empty string.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::optional<std::string> name_in_other_case(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a link whose target is gone still counts as present.
  if (path.empty() || path.back() == '/' || ::lstat(path.c_str(), &info) == 0) return std::nullopt;
  const std::size_t cut = path.rfind('/');
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const std::string folder = folder_of(path);
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
  if (!listing) return std::nullopt;
  while (const struct dirent* entry = ::readdir(listing.get())) {
    if (same_but_case(entry->d_name, name)) return joined_path(folder, entry->d_name);
  }
  return std::nullopt;
}

}  // namespace kestrum
