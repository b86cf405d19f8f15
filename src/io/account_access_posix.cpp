#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "io/account_access.h"
#include "io/file_system.h"

namespace kestrum {
namespace {

using Kind = AccessVerdict::Kind;

constexpr unsigned kRead = 4, kWrite = 2, kSearch = 1;

// The system's users and groups as its files list them. They are read here rather than
// through the C library's lookups, which a statically linked program can make only with the
// shared libraries of the C library it was built with; a user known only to a directory
// service is then one without a name, whose groups are not known.
struct Entry {
  std::string name;
  std::uint32_t id = 0;
  std::uint32_t group = 0;           // a user's primary group
  std::vector<std::string> members;  // a group's members besides those it is primary for
};

// Each line of `path` split at its colons, as passwd(5) and group(5) lay them out.
std::vector<Entry> entries(const char* path, bool groups) {
  std::vector<Entry> all;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ':');) fields.push_back(field);
    if (fields.size() < (groups ? 3u : 4u) || fields[0].empty()) continue;
    Entry entry;
    entry.name = fields[0];
    char* end = nullptr;
    const unsigned long id = std::strtoul(fields[2].c_str(), &end, 10);
    if (end == fields[2].c_str() || *end != '\0') continue;
    entry.id = static_cast<std::uint32_t>(id);
    if (!groups) {
      entry.group = static_cast<std::uint32_t>(std::strtoul(fields[3].c_str(), nullptr, 10));
    } else if (fields.size() > 3) {
      std::stringstream names(fields[3]);
      for (std::string member; std::getline(names, member, ',');) {
        if (!member.empty()) entry.members.push_back(member);
      }
    }
    all.push_back(std::move(entry));
  }
  return all;
}

const Entry* entry_of(const std::vector<Entry>& all, std::uint32_t id) {
  for (const Entry& entry : all) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::string name_of(const char* path, bool groups, std::uint32_t id) {
  const std::vector<Entry> all = entries(path, groups);
  const Entry* entry = entry_of(all, id);
  return entry != nullptr ? entry->name : std::to_string(id);
}

std::string user_name(uid_t uid) {
  return name_of("/etc/passwd", false, static_cast<std::uint32_t>(uid));
}

std::string group_name(gid_t gid) {
  return name_of("/etc/group", true, static_cast<std::uint32_t>(gid));
}

std::string how_it_stands(const struct stat& info) {
  static constexpr char kDigits[] = "01234567";
  const unsigned mode = static_cast<unsigned>(info.st_mode) & 07777u;
  std::string octal = "0000";
  for (int i = 3; i >= 0; --i)
    octal[static_cast<std::size_t>(3 - i)] = kDigits[(mode >> (3 * i)) & 7u];
  return "owner " + user_name(info.st_uid) + ", group " + group_name(info.st_gid) + ", mode " +
         octal;
}

// An access control list may grant what the mode bits deny, or deny what they grant.
bool has_access_list(const std::string& path) {
#if defined(__linux__)
  return ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
#else
  (void)path;
  return false;
#endif
}

// As the system decides for a process of `account`: the owner's bits for the owner, else the
// group's for a member of the file's group, else the others'.
Kind permits(const Account& account, const struct stat& info, unsigned want) {
  if (account.uid == 0) return Kind::kAllowed;
  const auto mode = static_cast<unsigned>(info.st_mode);
  if (info.st_uid == account.uid)
    return ((mode >> 6) & want) == want ? Kind::kAllowed : Kind::kRefused;
  const bool by_group = ((mode >> 3) & want) == want;
  const bool by_others = (mode & want) == want;
  if (account.groups.empty()) {
    if (by_group != by_others) return Kind::kUnknown;
    return by_others ? Kind::kAllowed : Kind::kRefused;
  }
  const bool member = std::find(account.groups.begin(), account.groups.end(),
                                static_cast<std::uint32_t>(info.st_gid)) != account.groups.end();
  return (member ? by_group : by_others) ? Kind::kAllowed : Kind::kRefused;
}

std::optional<std::string> real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// The verdict for one path: the first refusal wins, else the first that cannot be told.
class Verdict {
 public:
  bool settled() const { return verdict_.kind == Kind::kRefused; }
  void ask(const std::string& path, const Account& account, unsigned want) {
    if (settled()) return;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
      note(Kind::kUnknown, path, "it cannot be examined");
      return;
    }
    Kind kind = permits(account, info, want);
    const bool listed = account.uid != 0 && has_access_list(path);
    if (listed) kind = Kind::kUnknown;
    if (kind != Kind::kAllowed) {
      note(kind, path, how_it_stands(info) + (listed ? ", and an access control list" : ""));
    }
  }
  void note(Kind kind, const std::string& where, std::string how) {
    if (kind == Kind::kRefused || !noted_) {
      verdict_ = AccessVerdict{kind, where, std::move(how)};
      noted_ = true;
    }
  }
  AccessVerdict result() const { return verdict_; }

 private:
  AccessVerdict verdict_{Kind::kAllowed, {}, {}};
  bool noted_ = false;
};

}  // namespace

bool running_as_superuser() {
  return ::geteuid() == 0;
}

std::optional<Account> owner_of(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  Account account;
  account.uid = static_cast<std::uint32_t>(info.st_uid);
  const std::vector<Entry> users = entries("/etc/passwd", false);
  const Entry* user = entry_of(users, account.uid);
  if (user == nullptr) return account;
  account.name = user->name;
  account.groups.push_back(user->group);
  for (const Entry& group : entries("/etc/group", true)) {
    if (group.id == user->group) continue;
    if (std::find(group.members.begin(), group.members.end(), user->name) != group.members.end()) {
      account.groups.push_back(group.id);
    }
  }
  return account;
}

AccessVerdict access_of(const Account& account, const std::string& path, Access access) {
  std::string absolute = path;
  if (path.empty() || path[0] != '/') {
    const std::optional<std::string> here = real_path(".");
    if (!here) return AccessVerdict{Kind::kUnknown, ".", "the current folder cannot be examined"};
    absolute = *here + (here->back() == '/' ? "" : "/") + path;
  }
  // The folders are searched where the links lead: the file's own when it exists.
  struct stat info;
  // A name replaced by a rename is the folder's to change, wherever a link at it points.
  const bool exists = access != Access::kReplace && ::stat(absolute.c_str(), &info) == 0;
  const std::optional<std::string> real =
      exists ? real_path(absolute) : real_path(folder_of(absolute));
  if (!real) return AccessVerdict{Kind::kUnknown, absolute, "it cannot be examined"};
  const std::string folder = exists ? folder_of(*real) : *real;

  Verdict verdict;
  verdict.ask("/", account, kSearch);
  for (std::size_t cut = folder.find('/', 1); !verdict.settled(); cut = folder.find('/', cut + 1)) {
    verdict.ask(folder.substr(0, cut), account, kSearch);
    if (cut == std::string::npos) break;
  }
  if (exists) {
    verdict.ask(*real, account, access == Access::kRead ? kRead : kWrite);
  } else if (access != Access::kRead) {
    verdict.ask(folder, account, kWrite | kSearch);
  } else {
    verdict.note(Kind::kRefused, absolute, "it does not exist");
  }
  return verdict.result();
}

}  // namespace kestrum
