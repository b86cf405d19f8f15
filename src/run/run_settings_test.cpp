/*
 * Checks that run_settings carries the table's options into the settings, and that the day options
 * move the listed day alone. Command words go through the real parser and hide-file reader, the
 * parameters come from an in-memory sample board, and the settings are flattened to text so that
 * two sets can be compared and a difference read in the failure message. The first test walks the
 * option table itself, so a row without an action that has no sample fails.
 */
#include "run/run_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "run/command_line.h"
#include "run/hide_file.h"
#include "run/option_table.h"
#include "support/option_samples.h"

namespace kestrum {
namespace {

using testing::kSampleClock;

// Every field of the settings, one a line, so that a difference names the setting. A new
// field goes here too: an option that changes only it would seem to change nothing.
std::string described(const RunSettings& settings) {
  auto day = [](const TodayDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) +
           " weekday " + std::to_string(d.weekday);
  };
  std::string text = "listed day " + day(settings.listed_day) + "\n";
  text += "record day " + day(settings.record_day) + "\n";
  text += std::string("quiet ") + (settings.quiet ? "yes" : "no") + "\n";
  text += "operator " + std::string(settings.operator_name) + "\n";
  text += "json " + settings.json_file + "\n";
  text += std::string("encoding ") +
          (settings.encoding == RunOptions::Encoding::kUtf8 ? "utf-8" : "cp437") + "\n";
  text += "template " + std::string(settings.template_file) + "\n";
  text += "titles " + std::string(settings.titles.first) + " / " +
          std::string(settings.titles.second) + "\n";
  text += std::string("local logons ") + (settings.filter.hide_local_logons ? "hidden" : "listed") +
          ", mode " + std::to_string(static_cast<int>(settings.filter.mode)) + ", tags " +
          std::string(settings.filter.tags) + "\n";
  // Without a period no line is written, so setting one is enough to change the text.
  if (settings.period) {
    text += "period of " + std::to_string(settings.period->count) + " days from " +
            std::to_string(settings.period->first.year) + "-" +
            std::to_string(settings.period->first.month) + "-" +
            std::to_string(settings.period->first.day) + "\n";
  }
  text += "fold " + std::to_string(settings.fold_minutes) + "\n";
  text += "hidden";
  if (settings.filter.hidden_names != nullptr) {
    // Brackets show where a name with spaces ends and the next begins.
    for (std::size_t i = 0; i < settings.filter.hidden_names->size(); ++i) {
      text += " [" + std::string(settings.filter.hidden_names->name(i)) + "]";
    }
  }
  return text + "\n";
}

// The command line's options with the names of its hide files read, as the run reads them.
std::unique_ptr<RunOptions> options_of(std::vector<const char*> words) {
  // The parser gets its words as from a real command line: the program's name first, then the
  // parameter file, so an empty list still gives a count of 2.
  words.insert(words.begin(), {"kestrum", "KESTRUM.CFG"});
  auto options = std::make_unique<RunOptions>(
      parse_command_line(static_cast<int>(words.size()), words.data()));
  MemoryFileSystem board = testing::sample_board();
  // Names from the hide files join those of --hide in the options' own list, which run_settings
  // takes when it is given no other.
  for (const std::string& path : options->hide_files) {
    EXPECT_EQ(read_hide_file(board, path, options->hidden_names), std::nullopt) << path;
  }
  return options;
}

ParameterSet sample_parameters() {
  ParameterSet parameters;
  MemoryFileSystem board = testing::sample_board();
  std::unique_ptr<ByteSource> file = board.open_for_reading("KESTRUM.CFG");
  TextReader reader(*file);
  EXPECT_EQ(read_parameter_file(reader, parameters), 0);
  return parameters;
}

// Parsed and never honoured, an option leaves the settings as they were: each one the run takes
// must change what the run and the check go by.
TEST(RunSettingsTest, EveryOptionOfTheTableChangesTheSettings) {
  const ParameterSet parameters = sample_parameters();
  const std::unique_ptr<RunOptions> plain = options_of({});
  const std::string plain_settings = described(run_settings(*plain, kSampleClock, parameters));
  // Guards the baseline: these titles show that the sample parameters were read and reach the
  // settings.
  EXPECT_NE(plain_settings.find("titles Title one / Title two"), std::string::npos)
      << plain_settings;
  for (const OptionRow& row : option_table()) {
    // The rows left must parse to Action::kRun, which is asserted before the texts are compared.
    if (row.action) continue;
    const testing::OptionSample* sample = testing::option_sample(row.name);
    ASSERT_NE(sample, nullptr) << row.name << " has no sample in tests/support/option_samples.h";
    const std::unique_ptr<RunOptions> given = options_of(sample->words);
    ASSERT_EQ(given->action, RunOptions::Action::kRun) << row.name << ": " << given->complaint;
    EXPECT_NE(described(run_settings(*given, kSampleClock, parameters)), plain_settings)
        << row.name << " changes no setting of the run";
  }
}

TEST(RunSettingsTest, TheDayOptionsChooseTheListedDayAndNeverTheRecordedOne) {
  const ParameterSet parameters = sample_parameters();
  struct Case {
    std::vector<const char*> words;
    std::uint16_t year;
    std::uint8_t month, day;
  };
  // The sample clock stands at 2026-12-22: no option lists that day, --yesterday the 21st, and a
  // given date is taken as it is, even in another century.
  const Case cases[] = {
      {{}, 2026, 12, 22},
      {{"--yesterday"}, 2026, 12, 21},
      {{"--date", "1999-12-31"}, 1999, 12, 31},
  };
  for (const Case& c : cases) {
    // The options are a temporary, gone after this line, so the checks below read just the dates
    // and none of the views.
    const RunSettings settings = run_settings(*options_of(c.words), kSampleClock, parameters);
    EXPECT_EQ(settings.listed_day.year, c.year);
    EXPECT_EQ(settings.listed_day.month, c.month);
    EXPECT_EQ(settings.listed_day.day, c.day);
    // The clock's day, month and two-digit year, the same in all three cases whichever day is
    // listed.
    EXPECT_EQ(std::string(settings.record_day.dmy_dash), "22-12-26");
  }
}

}  // namespace
}  // namespace kestrum
