#include "io/folder_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace kestrum {
namespace {

TEST(FolderNamesTest, WhichPathsAreTakenFromTheCurrentFolder) {
  struct Case {
    const char* path;
    bool relative;
  };
#if defined(_WIN32)
  const Case cases[] = {{"ACTIVITY.1", true},         {"logs\\ACTIVITY.1", true},
                        {"C:ACTIVITY.1", true},       {"C:\\BBS\\ACTIVITY.1", false},
                        {"\\BBS\\ACTIVITY.1", false}, {"//server/bbs/ACTIVITY.1", false}};
#else
  const Case cases[] = {{"ACTIVITY.1", true},
                        {"logs/ACTIVITY.1", true},
                        {"./ACTIVITY.1", true},
                        {"C:\\BBS\\ACTIVITY.1", true},
                        {"/srv/bbs/ACTIVITY.1", false}};
#endif
  for (const Case& c : cases) EXPECT_EQ(is_relative_path(c.path), c.relative) << c.path;
}

TEST(FolderNamesTest, AFolderAndANameJoined) {
#if defined(_WIN32)
  EXPECT_EQ(joined_path("C:\\BBS", "ACTIVITY.1"), "C:\\BBS\\ACTIVITY.1");
  EXPECT_EQ(joined_path("C:\\", "ACTIVITY.1"), "C:\\ACTIVITY.1");
  EXPECT_EQ(joined_path("C:", "ACTIVITY.1"), "C:ACTIVITY.1");
#else
  EXPECT_EQ(joined_path("/srv/bbs", "ACTIVITY.1"), "/srv/bbs/ACTIVITY.1");
  EXPECT_EQ(joined_path("/", "ACTIVITY.1"), "/ACTIVITY.1");
#endif
  EXPECT_EQ(joined_path(".", "ACTIVITY.1"), "ACTIVITY.1");
}

TEST(FolderNamesTest, TheCurrentFolderWhole) {
  EXPECT_EQ(std::filesystem::path(current_folder()), std::filesystem::current_path());
}

TEST(FolderNamesTest, ANameThatDiffersOnlyInLetterCase) {
  testing::ScratchDirectory scratch;
  scratch.write("activity.1", "x");
  scratch.write("KESTRUM.BBS", "x");
  const std::string folder = scratch.path().string();
#if defined(_WIN32)
  // One file under every spelling: nothing differs.
  EXPECT_FALSE(name_in_other_case(folder + "\\ACTIVITY.1"));
#else
  EXPECT_EQ(name_in_other_case(folder + "/ACTIVITY.1"), folder + "/activity.1");
  EXPECT_EQ(name_in_other_case(folder + "/kestrum.bbs"), folder + "/KESTRUM.BBS");
  // Only a missing name is told of another spelling; one that differs by more is none.
  EXPECT_FALSE(name_in_other_case(folder + "/activity.1"));
  EXPECT_FALSE(name_in_other_case(folder + "/ACTIVITY.2"));
  EXPECT_FALSE(name_in_other_case(folder + "/nowhere/ACTIVITY.1"));
#endif
}

}  // namespace
}  // namespace kestrum
