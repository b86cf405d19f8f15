// What another user may do with a path, judged from owners and mode bits: what a check run by
// the superuser asks for the user whose scheduled run it foretells, since its own access says
// nothing of theirs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {

// A user as the system knows it.
struct Account {
  std::uint32_t uid = 0;
  std::string name;  // empty when the system has no entry for the uid
  // Every group the user is in, the primary one first; empty when the system does not say.
  std::vector<std::uint32_t> groups;
};

enum class Access : std::uint8_t {
  kRead,     // open an existing file for reading
  kWrite,    // open an existing file for writing, or make a new one in its folder
  kReplace,  // make a new file in the folder and rename it over the name, which may exist
};

struct AccessVerdict {
  enum class Kind : std::uint8_t {
    kAllowed,
    kRefused,
    kUnknown,  // the owners and mode bits do not settle it (an access control list, groups
               // the system does not tell, a path that cannot be examined)
  };
  Kind kind = Kind::kUnknown;
  // The path that settles it (the file, or a folder on the way to it), and how it stands:
  // "owner root, group root, mode 0700".
  std::string where;
  std::string how;
};

// Whether this process passes every permission test, so that its own access tells nothing
// of another user's.
bool running_as_superuser();

// The user who owns the file `path` names, links followed.
std::optional<Account> owner_of(const std::string& path);

// Whether `account` may do `access` to `path`: search every folder on the way, then read or
// write the file, or write into its folder when it is missing. A relative path is taken
// from the current folder.
AccessVerdict access_of(const Account& account, const std::string& path, Access access);

}  // namespace kestrum
