/*
 * Exercises the disk file system on real files in a scratch folder made for each test and removed
 * after it. Most files are set up and read back with the standard streams, so that a fault in the
 * code under test does not cancel itself out. The tests cover opening, appending, unchanged bytes,
 * file identity, the forecasts of examine(), renaming and removal. Rules that hold on one kind of
 * system alone are chosen at run time through platform_rules().
 */
#include "io/disk_file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/text_writer.h"
#include "support/platform.h"

namespace kestrum {
namespace {

namespace fs = std::filesystem;

class DiskFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::make_scratch_folder("kestrum-fs-"); }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }
  void write_file(const char* name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, so a comparison with "" alone does not show that the
  // file exists.
  std::string read_file(const char* name) {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  DiskFileSystem files_;
};

TEST_F(DiskFileSystemTest, ADirectoryIsNeverOpened) {
  fs::create_directory(path("SUB"));
  EXPECT_EQ(files_.open_for_reading(path("SUB")), nullptr);
  EXPECT_EQ(files_.open_for_writing(path("SUB")), nullptr);
  EXPECT_EQ(files_.open_for_appending(path("SUB")), nullptr);
  EXPECT_EQ(files_.open_for_reading(path("MISSING")), nullptr);
  // Writing creates a missing file but not the folders above it.
  EXPECT_EQ(files_.open_for_writing(path("NO/SUCH/DIR")), nullptr);
}

TEST_F(DiskFileSystemTest, AppendingKeepsWhatIsThereAndWritingEmpties) {
  write_file("LOG", "old\r\n");
  write_file("BBS", "old bulletin");
  {
    auto log = files_.open_for_appending(path("LOG"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->write_bytes("new\r\n", 5));
    EXPECT_TRUE(log->close());
    auto bulletin = files_.open_for_writing(path("BBS"));
    // Nothing is written: opening alone has to empty the old bulletin, and the sink goes away when
    // the block ends.
    ASSERT_NE(bulletin, nullptr);
  }
  EXPECT_EQ(read_file("LOG"), "old\r\nnew\r\n");
  EXPECT_EQ(read_file("BBS"), "");
}

TEST_F(DiskFileSystemTest, BytesGoThroughUnchanged) {
  // Line ends, a Ctrl-Z and a NUL: nothing is translated, nothing ends the file early.
  const std::string bytes("a\nb\r\nc\r\x1a\0d\n", 11);
  {
    auto sink = files_.open_for_writing(path("RAW"));
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->write_bytes(bytes.data(), bytes.size()));
    EXPECT_TRUE(sink->close());
  }
  EXPECT_EQ(read_file("RAW"), bytes);
  auto source = files_.open_for_reading(path("RAW"));
  ASSERT_NE(source, nullptr);
  // Larger than the 11 bytes stored, so that surplus bytes would show; the string is then cut to
  // the count returned.
  std::string got(64, '?');
  got.resize(source->read_bytes(got.data(), got.size()));
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(source->read_bytes(got.data(), got.size()), 0u);
  EXPECT_FALSE(source->failed());
}

TEST_F(DiskFileSystemTest, SameFileUnderAnotherSpelling) {
  write_file("ACTIVITY.1", "x");
  fs::create_hard_link(path("ACTIVITY.1"), path("HARDLINK"));
  auto id = files_.identify(path("ACTIVITY.1"));
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(files_.identify((dir_ / "." / "ACTIVITY.1").string()), id);
  EXPECT_EQ(files_.identify(path("HARDLINK")), id);
  if (testing::platform_rules().windows_names) {
    // Windows file names ignore case, and either slash separates them.
    EXPECT_EQ(files_.identify(path("activity.1")), id);
    EXPECT_EQ(files_.identify(dir_.generic_string() + "/ACTIVITY.1"), id);
  }
  if (testing::platform_rules().posix_files) {
    fs::create_symlink(path("ACTIVITY.1"), path("LINK"));
    EXPECT_EQ(files_.identify(path("LINK")), id);
  }
  write_file("OTHER", "x");
  // The same single byte of content, yet another file: identity does not depend on what is stored.
  EXPECT_NE(files_.identify(path("OTHER")), id);
  EXPECT_FALSE(files_.identify(path("MISSING")).has_value());
  EXPECT_FALSE(files_.identify("").has_value());
}

TEST_F(DiskFileSystemTest, EveryFileOfADirectoryHasItsOwnIdentity) {
  const char* const names[] = {"KESTRUM.CFG", "ACTIVITY.1", "KESTRUM.ERR", "KESTRUM.BBS"};
  std::vector<FileId> ids;
  for (const char* name : names) {
    write_file(name, "");
    auto id = files_.identify(path(name));
    ASSERT_TRUE(id.has_value()) << name;
    // Each new identity is compared with all the earlier ones, so the four files are checked in
    // pairs: 1 + 2 + 3 = 6 comparisons.
    for (const FileId& earlier : ids) EXPECT_NE(*id, earlier) << name;
    ids.push_back(*id);
  }
}

// What examine() says of a path is what opening it then does.
TEST_F(DiskFileSystemTest, ExamineForetellsTheOpens) {
  write_file("FILE", "x");
  fs::create_directory(path("SUB"));
  using Kind = PathFacts::Kind;
  struct Case {
    std::string path;
    Kind kind;
    bool readable;
    bool writable;
  };
  // Where the kind is missing, writable says whether a new file could be made there: NEW has a
  // folder, SUCH has none, FILE is no folder to hold UNDER, and a name ending in a slash names no
  // file.
  const Case cases[] = {
      {path("FILE"), Kind::kFile, true, true},
      {path("SUB"), Kind::kFolder, false, false},
      {path("NEW"), Kind::kMissing, false, true},
      {path("SUB") + "/NEW", Kind::kMissing, false, true},
      {path("NO") + "/SUCH/FILE", Kind::kMissing, false, false},
      {path("FILE") + "/UNDER", Kind::kMissing, false, false},
      {path("GONE") + "/", Kind::kMissing, false, false},
      {"", Kind::kMissing, false, false},
  };
  for (const Case& c : cases) {
    // The facts are taken before any open, and reading is tried before appending, because
    // appending creates a missing file: NEW would otherwise be found, and be readable.
    const PathFacts facts = files_.examine(c.path);
    EXPECT_EQ(facts.kind, c.kind) << c.path;
    EXPECT_EQ(facts.readable, c.readable) << c.path;
    EXPECT_EQ(facts.writable, c.writable) << c.path;
    EXPECT_EQ(facts.id.has_value(), c.kind != Kind::kMissing) << c.path;
    EXPECT_EQ(files_.open_for_reading(c.path) != nullptr, c.readable) << c.path;
    // Appending tests write access without emptying FILE, whose content is checked below.
    EXPECT_EQ(files_.open_for_appending(c.path) != nullptr, c.writable) << c.path;
  }
  // Nothing but the opens above made a file.
  EXPECT_EQ(read_file("FILE"), "x");
  EXPECT_TRUE(fs::exists(path("NEW")));
  EXPECT_EQ(files_.examine(path("NEW")).kind, Kind::kFile);
  EXPECT_EQ(files_.examine(path("FILE")).id, files_.identify(path("FILE")));
  // On POSIX identify() gives nothing for a folder; its identity comes from examine(), and the
  // spelling with /. leads to the same one.
  EXPECT_EQ(files_.examine(path("SUB")).id, files_.examine(path("SUB") + "/.").id);
}

TEST_F(DiskFileSystemTest, TheFolderOfANewFile) {
  if (testing::platform_rules().windows_names) {
    EXPECT_EQ(folder_of("C:\\BBS\\KESTRUM.BBS"), "C:\\BBS");
    EXPECT_EQ(folder_of("C:\\KESTRUM.BBS"), "C:\\");
    EXPECT_EQ(folder_of("C:KESTRUM.BBS"), "C:.");
    EXPECT_EQ(folder_of("\\KESTRUM.BBS"), "\\");
  }
  // Without a slash the file goes into the working folder; a slash at the very start leaves the
  // root, not an empty string.
  EXPECT_EQ(folder_of("KESTRUM.BBS"), ".");
  EXPECT_EQ(folder_of("pub/KESTRUM.BBS"), "pub");
  EXPECT_EQ(folder_of("/srv/bbs/KESTRUM.BBS"), "/srv/bbs");
  EXPECT_EQ(folder_of("/KESTRUM.BBS"), "/");
}

// MoveFileEx on Windows, rename elsewhere: an existing file is replaced, never merged or kept.
TEST_F(DiskFileSystemTest, RenameOverReplacesTheFileInOneStep) {
  write_file("NEW", "new content");
  // The longer old content would leave a tail behind if the new bytes were merely written over it.
  write_file("OLD", "old content, longer than the new");
  ASSERT_TRUE(files_.rename_over(path("NEW"), path("OLD")));
  EXPECT_EQ(read_file("OLD"), "new content");
  EXPECT_FALSE(fs::exists(path("NEW")));
  write_file("NEW", "again");
  ASSERT_TRUE(files_.rename_over(path("NEW"), path("MISSING")));
  EXPECT_EQ(read_file("MISSING"), "again");

  // What cannot be done leaves both paths as they were.
  EXPECT_FALSE(files_.rename_over(path("NONE"), path("OLD")));
  EXPECT_EQ(read_file("OLD"), "new content");
  fs::create_directory(path("SUB"));
  write_file("SUB/IN", "in");
  // A file cannot replace a folder, and the file inside SUB has to survive the attempt.
  EXPECT_FALSE(files_.rename_over(path("OLD"), path("SUB")));
  EXPECT_EQ(read_file("OLD"), "new content");
  EXPECT_EQ(read_file("SUB/IN"), "in");
  EXPECT_FALSE(files_.rename_over(path("OLD"), path("NO/SUCH/DIR")));
  EXPECT_EQ(read_file("OLD"), "new content");
}

TEST_F(DiskFileSystemTest, RemoveFileRemovesFilesOnly) {
  write_file("GONE", "x");
  EXPECT_TRUE(files_.remove_file(path("GONE")));
  EXPECT_FALSE(fs::exists(path("GONE")));
  EXPECT_FALSE(files_.remove_file(path("GONE")));
  fs::create_directory(path("SUB"));
  EXPECT_FALSE(files_.remove_file(path("SUB")));
  EXPECT_TRUE(fs::is_directory(path("SUB")));
}

// The devices and permission bits of a POSIX system.
TEST_F(DiskFileSystemTest, AFullDiskIsAFailedWrite) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  // This device can be opened, but each write to it fails as on a disk with no space left.
  auto full = files_.open_for_writing("/dev/full");
  ASSERT_NE(full, nullptr);
  TextWriter writer(*full);
  writer.write("bulletin\n");
  EXPECT_FALSE(writer.close());
}

TEST_F(DiskFileSystemTest, UnreadableFileIsAFailedOpen) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  if (testing::running_as_root()) GTEST_SKIP() << "permissions do not bind root";
  write_file("SECRET", "x");
  fs::permissions(path("SECRET"), fs::perms::none);
  EXPECT_EQ(files_.open_for_reading(path("SECRET")), nullptr);
  EXPECT_EQ(files_.open_for_writing(path("SECRET")), nullptr);
  const PathFacts facts = files_.examine(path("SECRET"));
  EXPECT_FALSE(facts.readable);
  EXPECT_FALSE(facts.writable);
}

TEST_F(DiskFileSystemTest, AFolderThatTakesNoNewFiles) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  if (testing::running_as_root()) GTEST_SKIP() << "permissions do not bind root";
  fs::create_directory(path("LOCKED"));
  // Without write permission the folder can still be entered and listed, so NEW is found missing
  // rather than out of reach, and the answer turns on the folder's write permission alone.
  fs::permissions(path("LOCKED"), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(files_.examine(path("LOCKED") + "/NEW").writable);
  EXPECT_EQ(files_.open_for_writing(path("LOCKED") + "/NEW"), nullptr);
  // Reached even when a check above fails, as EXPECT goes on; TearDown then finds a folder its
  // owner can change.
  fs::permissions(path("LOCKED"), fs::perms::owner_all);
}

TEST_F(DiskFileSystemTest, ADeviceIsNeverTheSameFileAsAnother) {
  if (!testing::platform_rules().posix_files) GTEST_SKIP() << "a POSIX system only";
  const PathFacts facts = files_.examine("/dev/null");
  EXPECT_EQ(facts.kind, PathFacts::Kind::kOther);
  EXPECT_TRUE(facts.readable);
  EXPECT_TRUE(facts.writable);
  // No identity, although the device exists and opens both ways: on POSIX identify() gives one to
  // regular files only.
  EXPECT_FALSE(facts.id.has_value());
}

}  // namespace
}  // namespace kestrum
