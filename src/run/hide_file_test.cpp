/*
 * Runs read_hide_file against files kept in memory and checks either the names it adds or the
 * exact complaint it gives. One test covers texts that are accepted, one covers files and names
 * that are refused, and the last covers the size limit. Each refusal is compared as a whole line,
 * so a change of wording in the complaints shows up here.
 */
#include "run/hide_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace kestrum {
namespace {

// Every complaint expected below ends with this text.
const std::string kHelp = "; see 'kestrum --help'";

// Copies the names out in index order, so a failed comparison also shows a name added twice or out
// of place.
std::vector<std::string> names_of(const HiddenNames& names) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < names.size(); ++i) out.emplace_back(names.name(i));
  return out;
}

TEST(HideFileTest, OneNameALineWithCommentsAndBlankLinesLeftOut) {
  struct Case {
    std::string bytes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", {}},
      {"TAVO MERK", {"TAVO MERK"}},
      {"TAVO MERK\nTEST USER\n", {"TAVO MERK", "TEST USER"}},
      {"TAVO MERK\r\nTEST USER\r\n", {"TAVO MERK", "TEST USER"}},
      {"TAVO MERK  \r\n\r\n   \n", {"TAVO MERK"}},
      {"# the sysop's own calls\nTAVO MERK\n  # and a test account\n\nTEST\n",
       {"TAVO MERK", "TEST"}},
      // A comment of any length is one line, however long.
      {"#" + std::string(5000, 'x') + "\nTEST\n", {"TEST"}},
      {"  TEST\n", {"  TEST"}},  // leading blanks are part of the name
      {"A#B\n", {"A#B"}},
      {"TEST\n\x1aROBIN\n", {"TEST"}},  // a Ctrl-Z ends the text
      // A UTF-8 byte order mark, as some editors save a file, is no part of the first name;
      // only at the start of the file is it one.
      {"\xEF\xBB\xBFTAVO MERK\r\nTEST\r\n", {"TAVO MERK", "TEST"}},
      {"\xEF\xBB\xBF# the sysop\nTAVO MERK\n", {"TAVO MERK"}},
      {"\xEF\xBB\xBF", {}},
      {"TEST\n\xEF\xBB\xBFROBIN\n", {"TEST", "\xEF\xBB\xBFROBIN"}},
      {"\xEF\xBBTEST\n", {"\xEF\xBBTEST"}},
  };
  // Each case gets its own file system and its own HiddenNames, since read_hide_file adds to the
  // names it is given and would carry one case's names into the next.
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.files["HIDE.TXT"].bytes = c.bytes;
    HiddenNames names;
    EXPECT_EQ(read_hide_file(files, "HIDE.TXT", names), std::nullopt) << c.bytes;
    EXPECT_EQ(names_of(names), c.names) << c.bytes;
  }
}

TEST(HideFileTest, AFileThatCannotBeReadOrHoldsABadNameIsRefusedWithItsLine) {
  struct Case {
    std::string bytes;
    MemoryFileSystem::File faults;
    std::string complaint;
  };
  MemoryFileSystem::File plain;
  MemoryFileSystem::File unreadable;
  unreadable.unreadable = true;
  MemoryFileSystem::File folder;
  folder.directory = true;
  MemoryFileSystem::File bad_sector;
  // The one case with this fault holds 11 bytes, so its text reaches past the failing position.
  bad_sector.read_fails_at = 3;
  // A fault of the whole file follows this with a colon, a refused name with its line number
  // first.
  const std::string origin = "kestrum: --hide-file HIDE.TXT";
  const Case cases[] = {
      // The system's reason, as a run's reason line gives it.
      {"ROBIN\n", unreadable, origin + ": cannot be read: Permission denied" + kHelp},
      {"", folder, origin + ": cannot be read: Is a directory" + kHelp},
      {"ROBIN\nJANE\n", bad_sector, origin + ": cannot be read: Input/output error" + kHelp},
      {std::string(kHideFileLimit + 1, '#'), plain, origin + ": longer than 65536 bytes" + kHelp},
      {"# one\nROBIN\nABCDEFGHIJKLMNOPQRSTU\n", plain,
       origin + " line 3: a name longer than the 20 characters of the name column" + kHelp},
      {"ROBIN\n\tJANE\n", plain, origin + " line 2: a name that holds a control byte" + kHelp},
      {"ROBIN\rJANE\n", plain, origin + " line 1: a name that holds a control byte" + kHelp},
      {std::string("RO\0BIN\n", 7), plain,
       origin + " line 1: a name that holds a control byte" + kHelp},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.files["HIDE.TXT"] = c.faults;
    // Must follow the line above, which replaces the whole entry, its bytes included.
    files.files["HIDE.TXT"].bytes = c.bytes;
    HiddenNames names;
    EXPECT_EQ(read_hide_file(files, "HIDE.TXT", names), c.complaint);
  }
  // This file system gets no entry at all, so the name cannot be found.
  MemoryFileSystem files;
  HiddenNames names;
  EXPECT_EQ(read_hide_file(files, "MISSING", names),
            "kestrum: --hide-file MISSING: cannot be read: No such file or directory" + kHelp);
}

TEST(HideFileTest, AFileOfExactlyTheLimitIsReadWhole) {
  MemoryFileSystem files;
  // The sizes add up to the limit: 1 for "#", 65529 for the filler, 1 for the line end and 5 for
  // "ROBIN". The name stands last and without a line end, so losing even one byte would change it.
  std::string bytes = "#" + std::string(kHideFileLimit - 7, 'x') + "\nROBIN";
  ASSERT_EQ(bytes.size(), kHideFileLimit);
  files.files["HIDE.TXT"].bytes = bytes;
  HiddenNames names;
  EXPECT_EQ(read_hide_file(files, "HIDE.TXT", names), std::nullopt);
  EXPECT_EQ(names_of(names), std::vector<std::string>{"ROBIN"});
}

}  // namespace
}  // namespace kestrum
