#include "io/folder_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/platform.h"
#include "support/program_run.h"

namespace kestrum {
namespace {

TEST(FolderNamesTest, WhichPathsAreTakenFromTheCurrentFolder) {
  struct Case {
    const char* path;
    bool relative;  // where drive letters and "\" take part in paths
    bool relative_elsewhere;
  };
  const Case cases[] = {
      {"ACTIVITY.1", true, true},
      {"logs/ACTIVITY.1", true, true},
      {"./ACTIVITY.1", true, true},
      {"/srv/bbs/ACTIVITY.1", false, false},
      // Drive C's current folder on Windows, a name with a colon and backslashes elsewhere.
      {"C:ACTIVITY.1", true, true},
      {"C:\\BBS\\ACTIVITY.1", false, true},
      {"\\BBS\\ACTIVITY.1", false, true},
  };
  const bool windows = testing::platform_rules().windows_names;
  for (const Case& c : cases) {
    EXPECT_EQ(is_relative_path(c.path), windows ? c.relative : c.relative_elsewhere) << c.path;
  }
}

TEST(FolderNamesTest, AFolderAndANameJoined) {
  const bool windows = testing::platform_rules().windows_names;
  EXPECT_EQ(joined_path("/srv/bbs", "ACTIVITY.1"),
            windows ? "/srv/bbs\\ACTIVITY.1" : "/srv/bbs/ACTIVITY.1");
  EXPECT_EQ(joined_path("/", "ACTIVITY.1"), "/ACTIVITY.1");
  EXPECT_EQ(joined_path(".", "ACTIVITY.1"), "ACTIVITY.1");
  if (windows) {
    EXPECT_EQ(joined_path("C:\\", "ACTIVITY.1"), "C:\\ACTIVITY.1");
    EXPECT_EQ(joined_path("C:", "ACTIVITY.1"), "C:ACTIVITY.1");
  }
}

TEST(FolderNamesTest, TheCurrentFolderWhole) {
  EXPECT_EQ(std::filesystem::path(current_folder()), std::filesystem::current_path());
}

TEST(FolderNamesTest, ANameThatDiffersOnlyInLetterCase) {
  testing::ScratchDirectory scratch;
  scratch.write("activity.1", "x");
  scratch.write("KESTRUM.BBS", "x");
  const std::string folder = scratch.path().string();
  const std::string sep = testing::platform_rules().windows_names ? "\\" : "/";
  if (testing::platform_rules().windows_names) {
    // One file under every spelling: nothing differs.
    EXPECT_FALSE(name_in_other_case(folder + sep + "ACTIVITY.1"));
    return;
  }
  EXPECT_EQ(name_in_other_case(folder + "/ACTIVITY.1"), folder + "/activity.1");
  EXPECT_EQ(name_in_other_case(folder + "/kestrum.bbs"), folder + "/KESTRUM.BBS");
  // Only a missing name is told of another spelling; one that differs by more is none.
  EXPECT_FALSE(name_in_other_case(folder + "/activity.1"));
  EXPECT_FALSE(name_in_other_case(folder + "/ACTIVITY.2"));
  EXPECT_FALSE(name_in_other_case(folder + "/nowhere/ACTIVITY.1"));
}

}  // namespace
}  // namespace kestrum
