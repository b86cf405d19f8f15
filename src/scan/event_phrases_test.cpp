#include "scan/event_phrases.h"

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
}  // namespace kestrum
