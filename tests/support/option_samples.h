// A board on which every option of the option table changes something, and for each option a
// command line that gives it: the tests drive each option through the run's settings, the run
// and the check with these. An option without a sample fails those tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/calendar.h"
#include "support/memory_file_system.h"

namespace kestrum::testing {

// The clock of the sample board: Tuesday 22nd December 2026.
inline constexpr CalendarDate kSampleClock{2026, 12, 22, 2};

struct OptionSample {
  std::string_view option;         // the row's long name
  std::vector<const char*> words;  // the words that give it
};

// Each differs from what a plain run goes by: another day, a name that has calls that day, a
// file on the board.
inline const std::vector<OptionSample>& option_samples() {
  static const std::vector<OptionSample> samples = {
      {"--date", {"--date", "2026-12-24"}},
      {"--yesterday", {"--yesterday"}},
      {"--operator", {"--operator", "ANNA LEE"}},
      {"--quiet", {"--quiet"}},
      {"--hide", {"--hide", "HIDDEN ONE"}},
      {"--hide-file", {"--hide-file", "HIDE.TXT"}},
      {"--json", {"--json", "OTHER.JSON"}},
      {"--encoding", {"--encoding", "utf-8"}},
      {"--template", {"--template", "LOOK.TPL"}},
      {"--days", {"--days", "3"}},
      {"--week", {"--week"}},
      {"--month", {"--month"}},
      {"--fold", {"--fold", "5"}},
  };
  return samples;
}

inline const OptionSample* option_sample(std::string_view option) {
  for (const OptionSample& sample : option_samples()) {
    if (sample.option == option) return &sample;
  }
  return nullptr;
}

// One signed-off call of `name` dated `date` (MM-DD-YY).
inline std::string sample_call(const std::string& time, const std::string& name,
                               const std::string& date) {
  return std::string(60, '-') + "\r\n" + time + " " + name + std::string(21 - name.size(), ' ') +
         "[Line 1]  " + date + "\r\n      * Bulletin 1 read\r\n" + time.substr(0, 3) +
         "59 Signed off NORMALLY   Time Logged: 12\r\n";
}

// Five calls of the clock's day (the operator's, another that --operator chooses, one that
// --hide hides, one the hide file hides, and the second of the caller --operator chooses, two
// minutes after the first's sign-off, which --fold joins to it), one of the day before and one
// of the 24th.
inline MemoryFileSystem sample_board() {
  MemoryFileSystem files;
  files.files["KESTRUM.CFG"].bytes =
      "Title one\r\nTitle two\r\nN\r\nACTIVITY.1\r\nE [Line 9]\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n";
  files.files["ACTIVITY.1"].bytes = sample_call("08:00", "YESTERDAY CALLER", "12-21-26") +
                                    sample_call("09:00", "TAVO MERK", "12-22-26") +
                                    sample_call("10:00", "ANNA LEE", "12-22-26") +
                                    sample_call("11:01", "ANNA LEE", "12-22-26") +
                                    sample_call("11:00", "HIDDEN ONE", "12-22-26") +
                                    sample_call("12:00", "FILE HIDDEN", "12-22-26") +
                                    sample_call("13:00", "GIVEN DAY CALLER", "12-24-26");
  files.files["HIDE.TXT"].bytes = "FILE HIDDEN\r\n";
  files.files["LOOK.TPL"].bytes = "@@top\r\n|15@TITLE1@\r\n@@row\r\n|11@NAME:20@ @LOGON@\r\n";
  return files;
}

}  // namespace kestrum::testing
