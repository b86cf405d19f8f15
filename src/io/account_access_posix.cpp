#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "io/account_access.h"
#include "io/file_system.h"

namespace kestrum {
namespace {

using Kind = AccessVerdict::Kind;

constexpr unsigned kRead = 4, kWrite = 2, kSearch = 1;

std::size_t entry_buffer_size() {
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  return size > 0 ? static_cast<std::size_t>(size) : 16384;
}

std::string user_name(uid_t uid) {
  std::vector<char> buffer(entry_buffer_size());
  struct passwd entry;
  struct passwd* found = nullptr;
  int result;
  while ((result = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  return result == 0 && found != nullptr ? std::string(entry.pw_name) : std::to_string(uid);
}

std::string group_name(gid_t gid) {
  std::vector<char> buffer(entry_buffer_size());
  struct group entry;
  struct group* found = nullptr;
  int result;
  while ((result = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  return result == 0 && found != nullptr ? std::string(entry.gr_name) : std::to_string(gid);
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
  account.uid = info.st_uid;
  std::vector<char> buffer(entry_buffer_size());
  struct passwd entry;
  struct passwd* found = nullptr;
  int result;
  while ((result = ::getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found)) ==
         ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (result != 0 || found == nullptr) return account;
  account.name = entry.pw_name;
  int count = 64;
  std::vector<gid_t> groups;
  for (int tries = 0; tries < 8; ++tries) {
    groups.resize(static_cast<std::size_t>(count));
    const int asked = count;
    if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) >= 0) break;
    if (count <= asked) count = asked * 2;
    if (tries == 7) count = 0;
  }
  groups.resize(static_cast<std::size_t>(count));
  account.groups.push_back(entry.pw_gid);
  for (gid_t group : groups) {
    if (group != entry.pw_gid) account.groups.push_back(group);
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
  const bool exists = ::stat(absolute.c_str(), &info) == 0;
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
  } else if (access == Access::kWrite) {
    verdict.ask(folder, account, kWrite | kSearch);
  } else {
    verdict.note(Kind::kRefused, absolute, "it does not exist");
  }
  return verdict.result();
}

}  // namespace kestrum
