#include "scan/hidden_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kestrum {
namespace {

using Refusal = HiddenNames::Refusal;

// A stored caller name: 20 characters, blank-padded, as the scan copies it.
struct StoredName {
  char bytes[21];
  explicit StoredName(const std::string& name) {
    std::memset(bytes, ' ', 20);
    std::memcpy(bytes, name.data(), std::min<std::size_t>(name.size(), 20));
    bytes[20] = '\0';
  }
};

TEST(HiddenNamesTest, AStoredNameIsHiddenByTheWholeNameInEitherCase) {
  struct Case {
    std::vector<std::string> hidden;
    std::string stored;
    bool hidden_call;
  };
  const Case cases[] = {
      {{"TAVO MERK"}, "TAVO MERK", true},
      {{"tavo merk"}, "TAVO MERK", true},
      {{"TAVO MERK"}, "Tavo Merk", true},
      {{"TAVO MERK   "}, "TAVO MERK", true},  // the name's trailing blanks are left out
      {{"TAVO MERK"}, "TAVO MERK ", true},    // and so are the stored name's
      {{"TAVO MERK"}, "TAVO MERKEL", false},  // a prefix of the name is another name
      {{"TAVO MERKEL"}, "TAVO MERK", false},  // and so is a longer one
      {{"TAVO MERK"}, " TAVO MERK", false},   // leading blanks count
      {{"TAVO  MERK"}, "TAVO MERK", false},   // and so do inner ones
      {{"ROBIN", "TAVO MERK"}, "TAVO MERK", true},
      {{"ROBIN", "JANE"}, "TAVO MERK", false},
      {{"ABCDEFGHIJKLMNOPQRST"}, "abcdefghijklmnopqrst", true},  // the whole name column
      // Only ASCII letters fold: CP437 \x84 is a-umlaut, \x8e its capital.
      {{"J\x84GER"}, "J\x84GER", true},
      {{"J\x84GER"}, "j\x84ger", true},
      {{"J\x84GER"}, "J\x8eGER", false},
      {{"[]^_`{|}~"}, "[]^_`{|}~", true},  // no sign is taken for a letter of another case
      {{"@"}, "`", false},
      {{}, "TAVO MERK", false},
      {{}, "", false},
  };
  for (const Case& c : cases) {
    HiddenNames names;
    for (const std::string& name : c.hidden) ASSERT_EQ(names.add(name), Refusal::kNone) << name;
    EXPECT_EQ(names.hides(StoredName(c.stored).bytes), c.hidden_call) << "'" << c.stored << "'";
  }
}

TEST(HiddenNamesTest, NamesNoStoredNameCanHoldAreRefused) {
  struct Case {
    std::string name;
    Refusal refusal;
  };
  const Case cases[] = {
      {"", Refusal::kEmpty},
      {"    ", Refusal::kEmpty},
      {"ABCDEFGHIJKLMNOPQRSTU", Refusal::kTooLong},
      {"ABCDEFGHIJKLMNOPQRST    ", Refusal::kNone},  // 20 once the blanks are left out
      {"TAVO\x1b[5mMERK", Refusal::kControlByte},
      {"TAVO\tMERK", Refusal::kControlByte},
      {std::string("TAVO\0MERK", 9), Refusal::kControlByte},
      {"TAVO MERK\x7f", Refusal::kControlByte},
      {"TAVO MERK\r", Refusal::kControlByte},
  };
  for (const Case& c : cases) {
    HiddenNames names;
    EXPECT_EQ(names.add(c.name), c.refusal) << c.name;
    EXPECT_EQ(names.size(), c.refusal == Refusal::kNone ? 1u : 0u) << c.name;
  }
}

TEST(HiddenNamesTest, EachNameIsKeptOnceAsGivenUpToTheCapacity) {
  HiddenNames names;
  ASSERT_EQ(names.add("Tavo Merk  "), Refusal::kNone);
  ASSERT_EQ(names.add("TAVO MERK"), Refusal::kNone);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names.name(0), "Tavo Merk");
  for (std::size_t i = 1; i < HiddenNames::kCapacity; ++i) {
    ASSERT_EQ(names.add("CALLER " + std::to_string(i)), Refusal::kNone);
  }
  EXPECT_EQ(names.add("ONE TOO MANY"), Refusal::kFull);
  EXPECT_EQ(names.add("caller 7"), Refusal::kNone);  // already held
  EXPECT_EQ(names.size(), HiddenNames::kCapacity);
  EXPECT_TRUE(names.hides(StoredName("CALLER 255").bytes));
  EXPECT_FALSE(names.hides(StoredName("ONE TOO MANY").bytes));
}

}  // namespace
}  // namespace kestrum
