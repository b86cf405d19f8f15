// Every option of the option table, driven through a whole run and a whole check: it changes
// exactly the parts its row says honour it, and the run and the check go by the same titles,
// day and calls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "program/run_sequence.h"
#include "run/option_table.h"
#include "support/instruction_sets.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"
#include "support/option_samples.h"

namespace kestrum {
namespace {

using testing::kSampleClock;

// What one command line did on a fresh sample board.
struct Outcome {
  int status = -1;
  std::string console;
  std::string run_files;                           // the bulletins and the error log
  std::map<std::string, std::string> other_files;  // every file the board did not have before
};

Outcome run_on_sample_board(std::vector<const char*> words) {
  words.insert(words.begin(), "kestrum");
  MemoryFileSystem files = testing::sample_board();
  const MemoryFileSystem before = files;
  Outcome outcome;
  MemorySink out;
  {
    Console console(out, false);
    outcome.status =
        run_kestrum(static_cast<int>(words.size()), words.data(), kSampleClock, files, console);
  }
  outcome.console = out.bytes();
  for (const char* name : {"KESTRUM.BBS", "KESTRUM.SCR", "KESTRUM.ERR"}) {
    outcome.run_files += std::string(name) + ":\n";
    if (files.exists(name)) outcome.run_files += files.bytes(name);
  }
  for (const auto& [name, file] : files.files) {
    const bool run_file = name == "KESTRUM.BBS" || name == "KESTRUM.SCR" || name == "KESTRUM.ERR";
    if (!run_file && before.files.count(name) == 0) outcome.other_files[name] = file.bytes;
  }
  return outcome;
}

// The command line of a run with `sample` given, and one without: both write a JSON file, so
// that what an option does to it shows.
std::vector<const char*> with_json(const std::vector<const char*>& sample) {
  std::vector<const char*> words = {"KESTRUM.CFG"};
  words.insert(words.end(), sample.begin(), sample.end());
  if (sample.empty() || std::string_view(sample[0]) != "--json") {
    words.insert(words.end(), {"--json", "DAY.JSON"});
  }
  return words;
}

std::vector<const char*> checking(std::vector<const char*> words) {
  words.insert(words.begin(), "--check");
  return words;
}

TEST(OptionPartsTest, EveryOptionChangesJustThePartsItsRowNames) {
  const Outcome plain_run = run_on_sample_board(with_json({}));
  const Outcome plain_check = run_on_sample_board(checking(with_json({})));
  ASSERT_EQ(plain_run.status, 0) << plain_run.console;
  ASSERT_EQ(plain_check.status, 0) << plain_check.console;
  ASSERT_EQ(plain_run.other_files.size(), 1u);
  for (const OptionRow& row : option_table()) {
    if (row.action) continue;
    const testing::OptionSample* sample = testing::option_sample(row.name);
    ASSERT_NE(sample, nullptr) << row.name << " has no sample in tests/support/option_samples.h";
    const Outcome run = run_on_sample_board(with_json(sample->words));
    const Outcome check = run_on_sample_board(checking(with_json(sample->words)));
    EXPECT_EQ(run.status, 0) << row.name << "\n" << run.console;
    EXPECT_EQ(check.status, 0) << row.name << "\n" << check.console;
    const bool run_changed =
        run.console != plain_run.console || run.run_files != plain_run.run_files;
    EXPECT_EQ(run_changed, (row.parts & kByRun) != 0)
        << row.name
        << (run_changed ? " changes the run, but its row does not say so"
                        : " is said to change the run, but does not");
    const bool json_changed = run.other_files != plain_run.other_files;
    EXPECT_EQ(json_changed, (row.parts & kByJson) != 0)
        << row.name
        << (json_changed ? " changes the JSON file, but its row does not say so"
                         : " is said to change the JSON file, but does not");
    const bool check_changed = check.console != plain_check.console;
    EXPECT_EQ(check_changed, (row.parts & kByCheck) != 0)
        << row.name
        << (check_changed ? " changes the check, but its row does not say so"
                          : " is said to change the check, but does not");
    // The check changes no file, whatever it is given.
    EXPECT_TRUE(check.other_files.empty()) << row.name;
  }
}

TEST(OptionPartsTest, TheCheckTakesEveryOptionTheRunTakes) {
  for (const OptionRow& row : option_table()) {
    if (row.action) continue;
    EXPECT_NE(row.parts & kByCheck, 0u) << row.name << " is taken by the run and not by the check";
  }
}

// The text after `label` up to the end of its line, or "" when the text has no label.
std::string after(const std::string& text, const std::string& label, std::size_t from = 0) {
  const std::size_t at = text.find(label, from);
  if (at == std::string::npos) return "";
  const std::size_t start = at + label.size();
  return text.substr(start, text.find('\n', start) - start);
}

// What the run went by, read from its JSON file: the day, the titles and the calls listed.
struct RunAccount {
  std::string day;  // MM-DD-YY
  std::string titles;
  std::size_t calls = 0;
};

RunAccount from_json(const std::string& json) {
  RunAccount account;
  const std::string date = after(json, "\"date\": \"").substr(0, 10);  // YYYY-MM-DD
  if (date.size() == 10) {
    account.day = date.substr(5, 2) + "-" + date.substr(8, 2) + "-" + date.substr(2, 2);
  }
  account.titles = after(json, "\"titles\": ");
  for (std::size_t at = json.find("\"logon\""); at != std::string::npos;
       at = json.find("\"logon\"", at + 1)) {
    ++account.calls;
  }
  return account;
}

// The same, read from the check's report.
RunAccount from_check(const std::string& report) {
  RunAccount account;
  const std::string first = after(report, "setting 1 (first title), line 1: \"");
  const std::string second = after(report, "setting 2 (second title), line 2: \"");
  account.titles = "[\"" + first.substr(0, first.find('"')) + "\", \"" +
                   second.substr(0, second.find('"')) + "\"],";
  const std::size_t day_at = report.find(", the day a run lists: ");
  if (day_at != std::string::npos && day_at >= 8) account.day = report.substr(day_at - 8, 8);
  const std::string counts = after(report, ", the day a run lists: ");
  const std::size_t listed = counts.find(" listed");
  const std::size_t comma = counts.rfind(", ", listed);
  if (listed != std::string::npos && comma != std::string::npos) {
    account.calls = std::stoul(counts.substr(comma + 2, listed - comma - 2));
  }
  return account;
}

bool is_period(const std::vector<const char*>& words) {
  for (const std::string_view word : words) {
    if (word == "--days" || word == "--week" || word == "--month") return true;
  }
  return false;
}

// The calls of each day of a period: from the run's JSON file, each day's "calls" in order;
// from the check, each of its lines "  Mon 21 Dec 2026: 3 calls listed".
std::vector<std::string> period_calls_of_json(const std::string& json) {
  std::vector<std::string> calls;
  const std::size_t end = json.find("\"hours\"");
  for (std::size_t at = json.find("\"totals\": {\"calls\": "); at < end;
       at = json.find("\"totals\": {\"calls\": ", at + 1)) {
    const std::size_t start = at + std::string("\"totals\": {\"calls\": ").size();
    calls.push_back(json.substr(start, json.find(',', start) - start));
  }
  return calls;
}
std::vector<std::string> period_calls_of_check(const std::string& report) {
  std::vector<std::string> calls;
  const std::size_t period = report.find("The period a run writes");
  if (period == std::string::npos) return calls;
  for (std::size_t at = report.find(" listed\n", period); at != std::string::npos;
       at = report.find(" listed\n", at + 1)) {
    const std::size_t line = report.rfind('\n', at) + 1;
    const std::size_t colon = report.find(": ", line);
    if (report.compare(line, 2, "  ") != 0 || colon > at) continue;
    const std::string count = report.substr(colon + 2, at - colon - 2);
    calls.push_back(count.substr(0, count.find(' ')));
  }
  return calls;
}

TEST(OptionPartsTest, TheRunAndTheCheckCountThePeriodsDaysAlike) {
  for (const testing::OptionSample& sample : testing::option_samples()) {
    if (!is_period(sample.words)) continue;
    const Outcome run = run_on_sample_board(with_json(sample.words));
    const Outcome check = run_on_sample_board(checking(with_json(sample.words)));
    ASSERT_EQ(run.other_files.size(), 1u) << sample.option;
    const std::vector<std::string> by_run = period_calls_of_json(run.other_files.begin()->second);
    EXPECT_FALSE(by_run.empty()) << sample.option;
    EXPECT_EQ(period_calls_of_check(check.console), by_run) << sample.option << "\n"
                                                            << check.console;
  }
}

TEST(OptionPartsTest, TheRunAndTheCheckGoByTheSameDayTitlesAndCalls) {
  std::vector<std::vector<const char*>> lines = {{}};
  for (const testing::OptionSample& sample : testing::option_samples()) {
    // A period's file has days, not a day: the next test compares those. Folded rows are
    // fewer than the calls the check counts.
    if (!is_period(sample.words) && sample.option != "--fold") lines.push_back(sample.words);
  }
  lines.push_back({"--yesterday", "--hide", "yesterday caller"});
  lines.push_back({"--hide-file", "HIDE.TXT", "--hide", "TAVO MERK"});
  for (const std::vector<const char*>& sample : lines) {
    std::string shown;
    for (const char* word : sample) shown += std::string(" ") + word;
    const Outcome run = run_on_sample_board(with_json(sample));
    const Outcome check = run_on_sample_board(checking(with_json(sample)));
    ASSERT_EQ(run.other_files.size(), 1u) << shown;
    const RunAccount by_run = from_json(run.other_files.begin()->second);
    const RunAccount by_check = from_check(check.console);
    EXPECT_FALSE(by_run.day.empty()) << shown;
    EXPECT_EQ(by_check.day, by_run.day) << shown << "\n" << check.console;
    EXPECT_EQ(by_check.titles, by_run.titles) << shown;
    EXPECT_EQ(by_check.calls, by_run.calls) << shown << "\n" << check.console;
  }
}

// Every option rule refuses the check's command line as it refuses the run's: the same line,
// the same status, no file touched.
TEST(OptionPartsTest, TheCheckRefusesWhatTheRunRefuses) {
  struct Case {
    std::vector<const char*> words;
    CalendarDate clock = kSampleClock;
  };
  const Case cases[] = {
      {{"--bogus"}},
      {{"--date", "2026-02-30"}},
      {{"--date"}},
      {{"--date", "2026-12-24", "--yesterday"}},
      {{"--yesterday"}, {1980, 1, 1, 2}},
      {{"--operator", "A\x1b[2JB"}},
      {{"--hide", "   "}},
      {{"--hide", "ABCDEFGHIJKLMNOPQRSTU"}},
      {{"--hide-file", "MISSING.TXT"}},
      {{"--json", "A.JSON", "--json", "B.JSON"}},
      {{"--encoding", "latin-1"}},
      {{"--quiet=yes"}},
      {{"KESTRUM.CFG", "MERK"}},
      {{"--help", "--bogus"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* word : c.words) shown += std::string(" ") + word;
    Outcome outcome[2];
    for (int check = 0; check < 2; ++check) {
      std::vector<const char*> words = {"kestrum"};
      if (check == 1) words.push_back("--check");
      words.insert(words.end(), c.words.begin(), c.words.end());
      MemoryFileSystem files = testing::sample_board();
      const MemoryFileSystem before = files;
      MemorySink out;
      {
        Console console(out, false);
        outcome[check].status =
            run_kestrum(static_cast<int>(words.size()), words.data(), c.clock, files, console);
      }
      outcome[check].console = out.bytes();
      EXPECT_EQ(files.files.size(), before.files.size()) << shown;
      for (const auto& [name, file] : before.files) {
        EXPECT_EQ(files.bytes(name), file.bytes) << shown << ": " << name;
      }
    }
    EXPECT_EQ(outcome[0].status, 7) << shown << "\n" << outcome[0].console;
    EXPECT_EQ(outcome[1].status, outcome[0].status) << shown;
    EXPECT_EQ(outcome[1].console, outcome[0].console) << shown;
  }
}

// The fast scan passes the calls of other days in bulk and prints their dots at once: with
// --quiet none of them may show, whichever instruction set passes them.
class QuietRunTest : public testing::EachInstructionSet {};

TEST_P(QuietRunTest, AQuietRunOverManyCallsOfOtherDaysPrintsNothing) {
  MemoryFileSystem plain = testing::sample_board();
  std::string log;
  for (int day = 1; day <= 20; ++day) {
    const std::string date =
        std::string("11-") + (day < 10 ? "0" : "") + std::to_string(day) + "-26";
    for (int call = 0; call < 50; ++call) log += testing::sample_call("07:00", "OTHER DAY", date);
  }
  plain.files["ACTIVITY.1"].bytes = log + plain.files["ACTIVITY.1"].bytes + log;
  for (const char* option : {"-q", "--quiet"}) {
    MemoryFileSystem files = plain;
    const char* words[] = {"kestrum", option};
    MemorySink out;
    int status;
    {
      Console console(out, false);
      status = run_kestrum(2, words, kSampleClock, files, console, GetParam());
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.bytes(), "") << option;
    // Loud, the same run prints a dot for every call of the log.
    MemoryFileSystem loud_files = plain;
    MemorySink loud;
    {
      Console console(loud, false);
      const char* loud_words[] = {"kestrum"};
      ASSERT_EQ(run_kestrum(1, loud_words, kSampleClock, loud_files, console, GetParam()), 0);
    }
    EXPECT_EQ(loud.bytes(),
              "\nKESTRUM 1.0 Daily Caller Bulletin\n" + std::string(2007, '.') + "\n\n");
    EXPECT_EQ(files.bytes("KESTRUM.BBS"), loud_files.bytes("KESTRUM.BBS"));
  }
}

KESTRUM_EACH_INSTRUCTION_SET(QuietRunTest);

}  // namespace
}  // namespace kestrum
