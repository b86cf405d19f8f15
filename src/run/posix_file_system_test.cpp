/*
 * Runs PosixFileSystem against real files in a fresh temporary directory that is removed after
 * each test. Files are set up and checked with standard streams, so the class is not judged by its
 * own reads and writes. The cases cover refused opens, append against write, file identity and a
 * failed write.
 */
#include "run/posix_file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestrum {
namespace {

namespace fs = std::filesystem;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string,
    // and it holds the real name only after the call.
    std::string pattern = (fs::temp_directory_path() / "kestrum-fs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }
  void write_file(const char* name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step looks.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read_file(const char* name) {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, ADirectoryIsNeverOpened) {
  fs::create_directory(path("SUB"));
  EXPECT_EQ(files_.open_for_reading(path("SUB")), nullptr);
  EXPECT_EQ(files_.open_for_writing(path("SUB")), nullptr);
  EXPECT_EQ(files_.open_for_appending(path("SUB")), nullptr);
  EXPECT_EQ(files_.open_for_reading(path("MISSING")), nullptr);
  EXPECT_EQ(files_.open_for_writing(path("NO/SUCH/DIR")), nullptr);
}

TEST_F(PosixFileSystemTest, AppendingKeepsWhatIsThereAndWritingEmpties) {
  write_file("LOG", "old\r\n");
  write_file("BBS", "old bulletin");
  {
    auto log = files_.open_for_appending(path("LOG"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->write_bytes("new\r\n", 5));
    EXPECT_TRUE(log->close());
    // Nothing is written to this sink: opening alone must empty BBS.
    auto bulletin = files_.open_for_writing(path("BBS"));
    ASSERT_NE(bulletin, nullptr);
  }
  EXPECT_EQ(read_file("LOG"), "old\r\nnew\r\n");
  EXPECT_EQ(read_file("BBS"), "");
}

TEST_F(PosixFileSystemTest, SameFileUnderAnotherSpelling) {
  write_file("ACTIVITY.1", "x");
  fs::create_symlink(path("ACTIVITY.1"), path("LINK"));
  auto id = files_.identify(path("ACTIVITY.1"));
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(files_.identify((dir_ / "." / "ACTIVITY.1").string()), id);
  EXPECT_EQ(files_.identify(path("LINK")), id);
  // OTHER holds the same byte as ACTIVITY.1, so the identity cannot come from the contents.
  write_file("OTHER", "x");
  EXPECT_NE(files_.identify(path("OTHER")), id);
  EXPECT_FALSE(files_.identify(path("MISSING")).has_value());
}

TEST_F(PosixFileSystemTest, AFullDiskIsAFailedWrite) {
  // On Linux this device opens normally but fails each write for lack of space. The failure is
  // expected at close(), which must report it even though the result of write() is not looked at.
  auto full = files_.open_for_writing("/dev/full");
  ASSERT_NE(full, nullptr);
  TextWriter writer(*full);
  writer.write("bulletin\n");
  EXPECT_FALSE(writer.close());
}

TEST_F(PosixFileSystemTest, UnreadableFileIsAFailedOpen) {
  // Root passes the permission bits, so both opens could succeed there.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  write_file("SECRET", "x");
  fs::permissions(path("SECRET"), fs::perms::none);
  EXPECT_EQ(files_.open_for_reading(path("SECRET")), nullptr);
  EXPECT_EQ(files_.open_for_writing(path("SECRET")), nullptr);
}

}  // namespace
}  // namespace kestrum
