// The generated logs that the comparison tests and the benchmarks read hold every event phrase
// of the scan's table, each in the line a board writes it in, and the scan finds in each such
// line the phrase it was written for.
#include "activity_log_generator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scan/event_phrases.h"
#include "support/plain_scan.h"

namespace kestrum {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// True when `line` begins with a line of `form`, each of its blanks filled in as the generator's
// table says: "{t}" HH:MM, "{f}" a word, "{n:K}" a number from 1 to K, "{p}" Public or Private.
bool begins_with_form(std::string_view line, std::string_view form) {
  while (!form.empty()) {
    if (form[0] != '{') {
      if (line.empty() || line[0] != form[0]) return false;
      line.remove_prefix(1);
      form.remove_prefix(1);
      continue;
    }
    const std::size_t close = form.find('}');
    const std::string_view blank = form.substr(1, close - 1);
    form.remove_prefix(close + 1);
    if (blank == "t") {
      if (line.size() < 5 || !is_digit(line[0]) || !is_digit(line[1]) || line[2] != ':' ||
          !is_digit(line[3]) || !is_digit(line[4])) {
        return false;
      }
      line.remove_prefix(5);
    } else if (blank == "f") {
      const std::size_t word = line.find(' ');
      if (word == 0 || word == std::string_view::npos) return false;
      line.remove_prefix(word);
    } else if (blank == "p") {
      if (line.starts_with("Public")) {
        line.remove_prefix(6);
      } else if (line.starts_with("Private")) {
        line.remove_prefix(7);
      } else {
        return false;
      }
    } else {
      const int most = std::stoi(std::string(blank.substr(2)));
      std::size_t digits = 0;
      while (digits < line.size() && is_digit(line[digits])) ++digits;
      if (digits == 0 || digits > 9) return false;
      const int number = std::stoi(std::string(line.substr(0, digits)));
      if (number < 1 || number > most) return false;
      line.remove_prefix(digits);
    }
  }
  return true;
}

std::vector<std::string_view> lines_of(std::string_view log) {
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = log.find("\r\n")) != std::string_view::npos;) {
    lines.push_back(log.substr(0, end));
    log.remove_prefix(end + 2);
  }
  return lines;
}

TEST(ActivityLogGeneratorTest, EveryPhraseStandsInItsOwnLine) {
  tools::LogMix mix;
  mix.seed = 29;
  const std::string log = tools::activity_log(mix);
  const std::vector<std::string_view> lines = lines_of(log);
  ASSERT_GT(lines.size(), 10000u);
  for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
    const std::string_view phrase = kEventPhrases[row].text;
    const tools::PhraseLine* written = nullptr;
    for (const tools::PhraseLine& line : tools::kPhraseLines) {
      if (line.phrase == phrase) written = &line;
    }
    ASSERT_NE(written, nullptr) << "no line for \"" << phrase << "\"";
    int found = 0;
    int misread = 0;
    std::string_view first_misread;
    for (std::string_view line : lines) {
      if (!begins_with_form(line, written->form)) continue;
      ++found;
      // A line written for one phrase that the scan reads as another's, or as none.
      if (testing::first_event_phrase_plain(line) != static_cast<int>(row)) {
        if (misread++ == 0) first_misread = line;
      }
    }
    EXPECT_GT(found, 0) << "no \"" << written->form << "\" line in the generated log";
    EXPECT_EQ(misread, 0) << misread << " lines written for \"" << phrase
                          << "\" that the scan reads otherwise, such as \"" << first_misread
                          << "\"";
  }
}

// The blanks of the forms as the matcher above reads them, against lines written out by hand.
TEST(ActivityLogGeneratorTest, TheFormsBlanksMatchWhatTheyStandFor) {
  struct Case {
    std::string_view line;
    std::string_view form;
    bool matches;
  };
  const Case cases[] = {
      {"14:06 TEST.ZIP UPLOADED", "{t} {f} UPLOADED", true},
      {"14:06  UPLOADED", "{t} {f} UPLOADED", false},
      {"1406 TEST.ZIP UPLOADED", "{t} {f} UPLOADED", false},
      {"      * Bulletin 12 read", "      * Bulletin {n:12} read", true},
      {"      * Bulletin 13 read", "      * Bulletin {n:12} read", false},
      {"      * Bulletin 0 read", "      * Bulletin {n:12} read", false},
      {"14:06 Private message left in area 3", "{t} {p} message left in area {n:20}", true},
      {"14:06 Secret message left in area 3", "{t} {p} message left in area {n:20}", false},
      {"14:11 Signed off NORMALLY   Time Logged: 9", "{t} Signed off NORMALLY", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(begins_with_form(c.line, c.form), c.matches) << c.line;
  }
}

}  // namespace
}  // namespace kestrum
