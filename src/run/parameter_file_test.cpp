#include "run/parameter_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/memory_file.h"

namespace kestrum {
namespace {

struct Outcome {
  int missing;
  ParameterSet settings;
};

Outcome read_settings(std::string_view bytes) {
  MemorySource source(bytes);
  TextReader reader(source);
  Outcome outcome{};
  outcome.missing = read_parameter_file(reader, outcome.settings);
  return outcome;
}

const std::string k59(59, 'p');  // a path of exactly the path limit
const std::string k58(58, 'p');  // a path that leaves room for its line end
const std::string k70(70, 't');  // a title of exactly the title limit
const std::string k69(69, 't');
// Eight tags, 77 characters: the line end still fits the filter's 78.
const std::string kEightTags77 =
    "E [Line 1] [Line 2] [Line 3] [Line 4] [Line 11] [Line 12] [Line 13] [Line 14]";
// One digit more, 78 characters: the line end is left for the next read.
const std::string kEightTags78 =
    "E [Line 1] [Line 2] [Line 3] [Line 10] [Line 11] [Line 12] [Line 13] [Line 14]";

// The usual seven lines with line `number` replaced, each ended by CR LF, which the reader
// takes as one character.
std::string file_with(int number, const std::string& text) {
  std::string lines[7] = {"Title one",  "Title two",   "N",          "ACTIVITY.1",
                          "E [Line 9]", "KESTRUM.BBS", "KESTRUM.SCR"};
  lines[number - 1] = text;
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

struct ShiftCase {
  const char* name;
  std::string file;
  int missing;
  // The seven fields as stored, line ends included (checked only when nothing is missing).
  std::string fields[7];
  friend void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }
};

class ParameterShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ParameterShiftTest, SettingsFollowTheBoundedReads) {
  const ShiftCase& c = GetParam();
  Outcome outcome = read_settings(c.file);
  ASSERT_EQ(outcome.missing, c.missing);
  if (c.missing != 0) return;
  const ParameterSet& s = outcome.settings;
  const char* stored[7] = {s.title_line_1, s.title_line_2,       s.local_logons,      s.log_path,
                           s.tag_filter,   s.text_bulletin_path, s.ansi_bulletin_path};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(stored[i], c.fields[i]) << "line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterShiftTest,
    ::testing::Values(
        ShiftCase{"SevenPlainLines",
                  "Title one\r\nTitle two\r\nN\r\nD:\\BBS\\ACTIVITY.1\r\nE [Line 9]\r\n"
                  "D:\\BBS\\TXT\\CALLS.BBS\r\nD:\\BBS\\TXT\\CALLS.SCR\r\n",
                  0,
                  {"Title one\n", "Title two\n", "N\n", "D:\\BBS\\ACTIVITY.1\n", "E [Line 9]\n",
                   "D:\\BBS\\TXT\\CALLS.BBS\n", "D:\\BBS\\TXT\\CALLS.SCR\n"}},
        // Four letters fill the field; their line end becomes the log path.
        ShiftCase{"NoneAsLineThree",
                  "T1\r\nT2\r\nNONE\r\nlog\r\nE [A]\r\ntext\r\nansi\r\nnever\r\n",
                  0,
                  {"T1\n", "T2\n", "NONE", "\n", "log\n", "E [A]\n", "text\n"}},
        ShiftCase{"LogPathOfExactly59",
                  "T1\nT2\nN\n" + k59 + "\nE\nbbs\nscr\n",
                  0,
                  {"T1\n", "T2\n", "N\n", k59.c_str(), "\n", "E\n", "bbs\n"}},
        // Every line at its limit, line end included, and one character past it: the line
        // end left over is read as the next setting.
        ShiftCase{"FirstTitleOf69",
                  file_with(1, k69),
                  0,
                  {k69 + "\n", "Title two\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n",
                   "KESTRUM.BBS\n", "KESTRUM.SCR\n"}},
        // The second title lands on line 3, whose four characters cut it again.
        ShiftCase{"FirstTitleOf70",
                  file_with(1, k70),
                  0,
                  {k70, "\n", "Titl", "e two\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n"}},
        ShiftCase{"SecondTitleOf69",
                  file_with(2, k69),
                  0,
                  {"Title one\n", k69 + "\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n",
                   "KESTRUM.BBS\n", "KESTRUM.SCR\n"}},
        ShiftCase{
            "SecondTitleOf70",
            file_with(2, k70),
            0,
            {"Title one\n", k70, "\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n", "KESTRUM.BBS\n"}},
        ShiftCase{"LocalLogonsOf3",
                  file_with(3, "Non"),
                  0,
                  {"Title one\n", "Title two\n", "Non\n", "ACTIVITY.1\n", "E [Line 9]\n",
                   "KESTRUM.BBS\n", "KESTRUM.SCR\n"}},
        ShiftCase{"LocalLogonsOf4",
                  file_with(3, "None"),
                  0,
                  {"Title one\n", "Title two\n", "None", "\n", "ACTIVITY.1\n", "E [Line 9]\n",
                   "KESTRUM.BBS\n"}},
        ShiftCase{"LogPathOf58",
                  file_with(4, k58),
                  0,
                  {"Title one\n", "Title two\n", "N\n", k58 + "\n", "E [Line 9]\n", "KESTRUM.BBS\n",
                   "KESTRUM.SCR\n"}},
        ShiftCase{
            "LogPathOf59",
            file_with(4, k59),
            0,
            {"Title one\n", "Title two\n", "N\n", k59, "\n", "E [Line 9]\n", "KESTRUM.BBS\n"}},
        ShiftCase{"TagFilterOf77",
                  file_with(5, kEightTags77),
                  0,
                  {"Title one\n", "Title two\n", "N\n", "ACTIVITY.1\n", kEightTags77 + "\n",
                   "KESTRUM.BBS\n", "KESTRUM.SCR\n"}},
        ShiftCase{"TagFilterOf78",
                  file_with(5, kEightTags78),
                  0,
                  {"Title one\n", "Title two\n", "N\n", "ACTIVITY.1\n", kEightTags78, "\n",
                   "KESTRUM.BBS\n"}},
        ShiftCase{"TextBulletinPathOf58",
                  file_with(6, k58),
                  0,
                  {"Title one\n", "Title two\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n", k58 + "\n",
                   "KESTRUM.SCR\n"}},
        ShiftCase{"TextBulletinPathOf59",
                  file_with(6, k59),
                  0,
                  {"Title one\n", "Title two\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n", k59, "\n"}},
        ShiftCase{"AnsiBulletinPathOf58",
                  file_with(7, k58),
                  0,
                  {"Title one\n", "Title two\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n",
                   "KESTRUM.BBS\n", k58 + "\n"}},
        // The last read stops at the limit; the line end after it is never read.
        ShiftCase{"AnsiBulletinPathOf59",
                  file_with(7, k59),
                  0,
                  {"Title one\n", "Title two\n", "N\n", "ACTIVITY.1\n", "E [Line 9]\n",
                   "KESTRUM.BBS\n", k59}},
        ShiftCase{"SevenEmptyLines",
                  "\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
                  0,
                  {"\n", "\n", "\n", "\n", "\n", "\n", "\n"}},
        ShiftCase{"LinesAfterTheSeventhIgnored",
                  "1\n2\n3\n4\n5\n6\n7\n8\n9\n" + std::string(100000, 'x'),
                  0,
                  {"1\n", "2\n", "3\n", "4\n", "5\n", "6\n", "7\n"}},
        ShiftCase{"LastLineWithoutLineEnd",
                  "1\n2\n3\n4\n5\n6\nS",
                  0,
                  {"1\n", "2\n", "3\n", "4\n", "5\n", "6\n", "S"}},
        ShiftCase{"SixLines", "1\n2\n3\n4\n5\n6\n", 7, {}}, ShiftCase{"EmptyFile", "", 1, {}},
        ShiftCase{"OneLineWithoutLineEnd", "Title", 2, {}},
        ShiftCase{"CtrlZEndsTheFile", "1\n2\n3\x1a\n4\n5\n6\n7\n", 4, {}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(ParameterFileTest, ATitleLongerThanItsLimitSpillsIntoTheNextSetting) {
  std::string title(75, 't');
  Outcome outcome = read_settings(title + "\n2\n3\n4\n5\n6\n7\n");
  ASSERT_EQ(outcome.missing, 0);
  EXPECT_EQ(std::string(outcome.settings.title_line_1), std::string(70, 't'));
  EXPECT_STREQ(outcome.settings.title_line_2, "ttttt\n");
  EXPECT_STREQ(outcome.settings.ansi_bulletin_path, "6\n");
}

TEST(ParameterFileTest, PathOfTheParameterFile) {
  EXPECT_EQ(parameter_file_path(nullptr), "KESTRUM.CFG");
  EXPECT_EQ(parameter_file_path(""), "KESTRUM.CFG");
  std::string long_path = "/srv/bbs/config/" + std::string(200, 'c') + ".CFG";
  EXPECT_EQ(parameter_file_path(long_path.c_str()), long_path);
}

TEST(ParameterFileTest, ResolvePath) {
  struct Case {
    const char* setting;
    const char* path;
  } cases[] = {
      {"D:\\BBS\\ACTIVITY.1\n", "D:\\BBS\\ACTIVITY.1"},
      {" spaced name \n", " spaced name "},
      {"x\n", "x"},      // one character and its line end
      {"x", "DEFAULT"},  // one character at the very end of the file
      {"\n", "DEFAULT"},
      {"", "DEFAULT"},
      {"no line end", "no line end"},
      {"100%done\n", "100%done"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_path(c.setting, "DEFAULT"), c.path) << c.setting;
}

TEST(TitleTextTest, IsTheStoredLineLessItsLastByte) {
  struct Case {
    std::string stored;  // the bytes of the field, NUL included where the line ended
    std::string title;
  };
  const Case cases[] = {
      {std::string("Main Board\n\0", 12), "Main Board"},
      {std::string("\n\0", 2), ""},
      {std::string("\0", 1), ""},
      // A line the reader cut at 70 bytes loses its 70th character.
      {std::string(69, 'a') + "Z" + std::string(1, '\0'), std::string(69, 'a')},
      // The visible text ends at the first NUL.
      {std::string("ab\0cd\n\0", 7), "a"},
      // A field with no NUL at all is still read no further than its 71 bytes.
      {std::string(71, 'x'), std::string(70, 'x')},
  };
  for (const Case& c : cases) {
    char stored[ParameterSet::kTitleLimit + 1];
    std::memset(stored, '\0', sizeof stored);
    std::memcpy(stored, c.stored.data(), c.stored.size());
    EXPECT_EQ(title_text(stored), c.title) << c.stored;
  }
}

}  // namespace
}  // namespace kestrum
