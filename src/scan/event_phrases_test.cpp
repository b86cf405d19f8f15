#include "scan/event_phrases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/plain_scan.h"
#include "support/scan_pieces.h"

namespace kestrum {
namespace {

// A phrase of the table that one search did not know would pass every test that compares the
// searches; here each search must find each phrase, alone and within an event line.
TEST(EventPhrasesTest, EverySearchFindsEveryPhraseOfTheTable) {
  for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
    const std::string phrase(kEventPhrases[row].text);
    const std::string lines[] = {phrase, "12:30 " + phrase + " 7 read\n",
                                 std::string(89 - phrase.size(), '.') + phrase};
    for (const std::string& line : lines) {
      EXPECT_EQ(testing::first_event_phrase_plain(line), static_cast<int>(row))
          << "plain: " << line;
      for (const testing::ScanPieces* room : testing::runnable_pieces()) {
        EXPECT_EQ(room->first_event_phrase(line), static_cast<int>(row))
            << instruction_set_name(room->set) << ": " << line;
      }
    }
  }
}

// The fuzzer's dictionary holds every phrase, so that it meets each one early.
TEST(EventPhrasesTest, TheFuzzDictionaryHoldsEveryPhrase) {
  std::ifstream file(std::string(KESTRUM_SOURCE_DIR) + "/fuzz/run.dict");
  ASSERT_TRUE(file) << "fuzz/run.dict";
  std::stringstream dictionary;
  dictionary << file.rdbuf();
  for (const EventPhrase& phrase : kEventPhrases) {
    EXPECT_NE(dictionary.str().find("=\"" + std::string(phrase.text) + "\"\n"), std::string::npos)
        << phrase.text;
  }
}

// The sysop's page on the log has a row for each phrase, in the order a line is tested, so
// that a phrase added, changed or moved here cannot leave the page behind.
TEST(EventPhrasesTest, TheActivityLogPageListsEveryPhraseInItsOrder) {
  std::ifstream file(std::string(KESTRUM_SOURCE_DIR) + "/docs/activity-log.md");
  ASSERT_TRUE(file) << "docs/activity-log.md";
  std::stringstream page;
  page << file.rdbuf();
  std::size_t previous = 0;
  for (const EventPhrase& phrase : kEventPhrases) {
    const std::size_t row = page.str().find("\n| `" + std::string(phrase.text) + "` |");
    ASSERT_NE(row, std::string::npos) << phrase.text;
    EXPECT_GT(row, previous) << phrase.text << " is out of order";
    previous = row;
  }
}

// The guide and the developers' pages quote how many event phrases, sign-off phrases and anchor
// bytes the table has; a phrase added or taken away must bring every quote along.
TEST(EventPhrasesTest, TheDocsQuoteTheTablesCounts) {
  std::size_t sign_offs = 0;
  std::set<char> anchors;
  for (const EventPhrase& phrase : kEventPhrases) {
    if (phrase.signs_off) ++sign_offs;
    anchors.insert(phrase.text[phrase.anchor]);
  }
  const std::array<std::pair<std::string, std::size_t>, 3> counts = {{
      {"event phrases", kEventPhrases.size()},
      {"sign-off phrases", sign_offs},
      {"anchor bytes", anchors.size()},
  }};
  const std::array<std::string, 21> words = {
      "zero",     "one",     "two",     "three",     "four",     "five",     "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  const std::regex quote(R"(\b(\w+)\s+(event phrases|sign-off phrases|anchor bytes)\b)",
                         std::regex::icase);
  std::vector<std::filesystem::path> pages = {std::filesystem::path(KESTRUM_SOURCE_DIR) /
                                              "README.md"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KESTRUM_SOURCE_DIR) / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  int quotes = 0;
  for (const std::filesystem::path& page : pages) {
    std::ifstream file(page);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    for (std::sregex_iterator at(all.begin(), all.end(), quote), end; at != end; ++at) {
      std::string number = (*at)[1].str();
      std::transform(number.begin(), number.end(), number.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      std::size_t quoted = 0;
      if (const auto word = std::find(words.begin(), words.end(), number); word != words.end()) {
        quoted = static_cast<std::size_t>(word - words.begin());
      } else if (!number.empty() && std::all_of(number.begin(), number.end(), ::isdigit)) {
        quoted = std::stoul(number);
      } else {
        continue;  // "the event phrases", "its anchor bytes": no count quoted
      }
      std::string kind = (*at)[2].str();
      std::transform(kind.begin(), kind.end(), kind.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      for (const auto& [name, count] : counts) {
        if (kind == name) {
          EXPECT_EQ(quoted, count) << page.filename().string() << ": \"" << (*at)[0].str() << "\"";
        }
      }
      ++quotes;
    }
  }
  // The pages quote them today; the test must not pass for finding nothing to read.
  EXPECT_GT(quotes, 0);
}

}  // namespace
}  // namespace kestrum
