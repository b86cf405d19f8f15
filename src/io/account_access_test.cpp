#include "io/account_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/platform.h"
#include "support/program_run.h"

namespace kestrum {
namespace {

// An account of no use for anything, present on every Debian system as "nobody" in
// "nogroup"; files are handed to it with chown, which only the superuser may do.
constexpr std::uint32_t kNobody = 65534;

struct Fixture {
  const char* path;     // in the scratch folder; a name ending in "/" is a folder
  std::uint32_t owner;  // uid, and gid the same
  std::uint32_t group;
  unsigned mode;
  const char* link_to = nullptr;  // a symbolic link to this path instead
};

struct AccessCase {
  const char* name;
  std::vector<Fixture> fixtures;
  const char* path;  // asked about, in the scratch folder
  Access access;
  bool groups_known;
  AccessVerdict::Kind kind;
  const char* where;  // the path that settles it, in the scratch folder; "" for none
  const char* how;    // when it is not allowed; "" to leave it unchecked
};

TEST(AccountAccessTest, OwnersAndModeBitsAsTheSystemTestsThem) {
  if (!testing::platform_rules().posix_files || !testing::running_as_root()) {
    GTEST_SKIP() << "only root can give files to another user, where files have owners";
  }
  using Kind = AccessVerdict::Kind;
  const AccessCase cases[] = {
      {"the owner's own file",
       {{"LOG", kNobody, kNobody, 0600}},
       "LOG",
       Access::kRead,
       true,
       Kind::kAllowed,
       "",
       ""},
      {"another's private file",
       {{"LOG", 0, 0, 0600}},
       "LOG",
       Access::kRead,
       true,
       Kind::kRefused,
       "LOG",
       "owner root, group root, mode 0600"},
      {"readable by all, written by its owner only",
       {{"BBS", 0, 0, 0644}},
       "BBS",
       Access::kWrite,
       true,
       Kind::kRefused,
       "BBS",
       "owner root, group root, mode 0644"},
      {"read through the group",
       {{"LOG", 0, kNobody, 0640}},
       "LOG",
       Access::kRead,
       true,
       Kind::kAllowed,
       "",
       ""},
      // A member of the file's group gets the group's bits, never the others'.
      {"the group's bits bind its members",
       {{"LOG", 0, kNobody, 0604}},
       "LOG",
       Access::kRead,
       true,
       Kind::kRefused,
       "LOG",
       "owner root, group nogroup, mode 0604"},
      {"the groups untold, and the group's bits and the others' differ",
       {{"LOG", 0, 0, 0640}},
       "LOG",
       Access::kRead,
       false,
       Kind::kUnknown,
       "LOG",
       ""},
      {"the groups untold, and the others may",
       {{"LOG", 0, 0, 0644}},
       "LOG",
       Access::kRead,
       false,
       Kind::kAllowed,
       "",
       ""},
      {"a folder on the way that lets nobody through",
       {{"board/", 0, 0, 0700}, {"board/LOG", kNobody, kNobody, 0644}},
       "board/LOG",
       Access::kRead,
       true,
       Kind::kRefused,
       "board",
       "owner root, group root, mode 0700"},
      {"a new file in another's folder",
       {{"pub/", 0, 0, 0755}},
       "pub/NEW.BBS",
       Access::kWrite,
       true,
       Kind::kRefused,
       "pub",
       "owner root, group root, mode 0755"},
      {"a new file in the owner's folder",
       {{"pub/", kNobody, kNobody, 0755}},
       "pub/NEW.BBS",
       Access::kWrite,
       true,
       Kind::kAllowed,
       "",
       ""},
      // A rename puts a new file in the name's place: the folder's bits decide.
      {"a file of the owner's replaced in another's folder",
       {{"web/", 0, 0, 0755}, {"web/day.json", kNobody, kNobody, 0644}},
       "web/day.json",
       Access::kReplace,
       true,
       Kind::kRefused,
       "web",
       "owner root, group root, mode 0755"},
      {"another's file replaced in the owner's folder",
       {{"web/", kNobody, kNobody, 0755}, {"web/day.json", 0, 0, 0644}},
       "web/day.json",
       Access::kReplace,
       true,
       Kind::kAllowed,
       "",
       ""},
      {"a file that is not there is not read",
       {},
       "GONE",
       Access::kRead,
       true,
       Kind::kRefused,
       "GONE",
       "it does not exist"},
      // The folders are those where the link leads.
      {"a link into a locked folder",
       {{"locked/", 0, 0, 0700},
        {"locked/LOG", kNobody, kNobody, 0644},
        {"LOG", 0, 0, 0, "locked/LOG"}},
       "LOG",
       Access::kRead,
       true,
       Kind::kRefused,
       "locked",
       ""},
  };
  for (const AccessCase& c : cases) {
    testing::ScratchDirectory scratch;
    const std::string root = std::filesystem::canonical(scratch.path()).string();
    ASSERT_TRUE(testing::hand_over(root, 0, 0, 0755));
    for (const Fixture& f : c.fixtures) {
      std::string path = root + "/" + f.path;
      if (f.link_to != nullptr) {
        std::filesystem::create_symlink(root + "/" + f.link_to, path);
        continue;
      }
      if (path.back() == '/') {
        path.pop_back();
        std::filesystem::create_directory(path);
      } else {
        scratch.write(f.path, "x");
      }
      ASSERT_TRUE(testing::hand_over(path, f.owner, f.group, f.mode)) << c.name;
    }
    Account nobody;
    nobody.uid = kNobody;
    nobody.name = "nobody";
    if (c.groups_known) nobody.groups = {kNobody};
    const AccessVerdict verdict = access_of(nobody, root + "/" + c.path, c.access);
    EXPECT_EQ(verdict.kind, c.kind) << c.name << ": " << verdict.where << ", " << verdict.how;
    if (*c.where != '\0') {
      EXPECT_EQ(verdict.where, root + "/" + c.where) << c.name;
    }
    if (*c.how != '\0') {
      EXPECT_EQ(verdict.how, c.how) << c.name;
    }
  }
}

TEST(AccountAccessTest, TheOwnerOfAFileWithTheGroupsItIsIn) {
  if (!testing::platform_rules().posix_files || !testing::running_as_root()) {
    GTEST_SKIP() << "only root can give files to another user, where files have owners";
  }
  testing::ScratchDirectory scratch;
  scratch.write("KESTRUM.CFG", "x");
  const std::string path = (scratch.path() / "KESTRUM.CFG").string();
  ASSERT_TRUE(testing::hand_over(path, kNobody, kNobody, 0644));
  const std::optional<Account> owner = owner_of(path);
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->uid, kNobody);
  EXPECT_EQ(owner->name, "nobody");
  ASSERT_FALSE(owner->groups.empty());
  EXPECT_EQ(owner->groups[0], kNobody);  // its primary group first
  EXPECT_FALSE(owner_of(path + ".GONE"));
}
}  // namespace
}  // namespace kestrum
