// A period against its days: on generated boards, each day's totals in the period scan of every
// instruction set equal that day's own plain scan, and the regulars equal a plain count of the
// calls the days' scans list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "activity_log_generator.h"
#include "run/parameter_file.h"
#include "scan/header_recognition.h"
#include "scan/period_scan.h"
#include "support/instruction_sets.h"
#include "support/memory_file.h"
#include "support/plain_scan.h"
#include "support/scan_test_support.h"

namespace kestrum {
namespace {

// The generator's log reaches back to 1 January, nine years before its "today": a small log
// holds the first days of 2017, and a share of calls of 22 December 2026.
std::string board_log(std::uint64_t seed) {
  tools::LogMix mix;
  mix.size = 12000 + (seed % 7) * 5000;
  mix.today = "12-22-26";
  mix.today_share = 0.1;
  mix.seed = seed;
  return tools::activity_log(mix);
}

PeriodDays board_period(std::uint64_t seed) {
  using K = PeriodDays::Kind;
  switch (seed % 5) {
    case 0:
      return period_around(K::kWeek, 0, *parse_iso_date("2017-01-04"));
    case 1:
      return period_around(K::kMonth, 0, *parse_iso_date("2017-01-19"));
    case 2:
      return period_around(K::kDays, 10, *parse_iso_date("2017-01-07"));
    case 3:
      // Over the year's end, with the calls of "today" in it.
      return period_around(K::kDays, 366, *parse_iso_date("2026-12-31"));
    default:
      return period_around(K::kDays, 1, *parse_iso_date("2017-01-03"));
  }
}

struct Settings {
  const char* tag_filter;
  const char* local_logons;
  const char* hidden;  // one name hidden, or none
};
constexpr std::array<Settings, 3> kSettings = {{
    {"E [Line 9]\n", "N\n", nullptr},
    {"E\n", "Y\n", "jane doe"},
    {"I [Line 1][Line 2][Line 3]\n", "N\n", "ROBIN EXAMPLE"},
}};

// What the days' scans list, counted by caller in the plainest way.
struct Plain {
  std::int32_t calls = 0, minutes = 0, messages = 0, uploads = 0, downloads = 0;
  int last_day = 0;
  auto key() const { return std::tie(calls, minutes, messages, uploads, downloads, last_day); }
};

class CallsOfDay : public CallObserver {
 public:
  CallsOfDay(std::map<FoldedName, Plain>& callers, int day) : callers_(callers), day_(day) {}
  void progress_dot() override {}
  void call_complete(const CallRecord& call) override {
    Plain& p = callers_[fold_caller_name(call.caller_name)];
    ++p.calls;
    p.minutes += call.minutes_online;
    p.messages += call.messages;
    p.uploads += call.uploads;
    p.downloads += call.downloads;
    p.last_day = std::max(p.last_day, day_);
  }

 private:
  std::map<FoldedName, Plain>& callers_;
  int day_;
};

class DotsOnly : public PeriodCallObserver {
 public:
  void progress_dot() override { ++dots; }
  void call_complete(const CallRecord&) override {}
  int dots = 0;
};

std::unique_ptr<PeriodTally> period_scan(const std::string& log, const PeriodDays& period,
                                         const CallFilter& filter, InstructionSet set, int& dots) {
  MemorySource source(log);
  TextReader reader(source);
  auto tally = std::make_unique<PeriodTally>();
  DotsOnly observer;
  scan_period(reader, period, filter, *tally, observer, nullptr, set);
  dots = observer.dots;
  return tally;
}

class PeriodAgreementTest : public testing::EachInstructionSet {};
KESTRUM_EACH_INSTRUCTION_SET(PeriodAgreementTest);

TEST_P(PeriodAgreementTest, EachDayAndTheRegularsAgreeWithTheDaysOwnScans) {
  int days_with_calls = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    const std::string log = board_log(seed);
    const PeriodDays period = board_period(seed);
    const Settings& s = kSettings[static_cast<std::size_t>(seed % kSettings.size())];
    const ParameterSet settings = testing::settings_with(s.tag_filter, s.local_logons);
    CallFilter filter = call_filter(settings);
    HiddenNames hidden;
    if (s.hidden != nullptr) hidden.add(s.hidden);
    filter.hidden_names = &hidden;

    int dots = 0;
    const auto fast = period_scan(log, period, filter, set(), dots);

    std::map<FoldedName, Plain> callers;
    for (int day = 0; day < period.count; ++day) {
      const CalendarDate date = period.day(static_cast<std::size_t>(day));
      // Days far from the log's dates hold no call: the first weeks of each year do.
      if (period.count > 40 && date.month != 1 && date.month != 12) continue;
      MemorySource source(log);
      TextReader reader(source);
      CallRecord call;
      DayTotals totals;
      CallsOfDay observer(callers, day);
      testing::scan_plain(reader, compute_today(date), filter, call, totals, observer);
      const std::size_t i = static_cast<std::size_t>(day);
      ASSERT_EQ(testing::describe(fast->days[i]), testing::describe(totals))
          << "seed " << seed << " day " << day;
      if (totals.calls > 0) ++days_with_calls;
    }

    {
      const PeriodTally* tally = fast.get();
      const Regulars& regulars = tally->regulars;
      ASSERT_EQ(regulars.size(), callers.size()) << "seed " << seed;
      ASSERT_EQ(regulars.calls_not_counted(), 0);
      for (std::size_t i = 0; i < regulars.size(); ++i) {
        const RegularCaller& held = regulars.caller(i);
        const Plain mine{held.calls,   held.minutes,   held.messages,
                         held.uploads, held.downloads, held.last_day};
        ASSERT_EQ(mine.key(), callers.at(held.folded).key()) << "seed " << seed;
      }
      // The ten shown: the plain count sorted by calls, minutes and name.
      std::vector<std::pair<FoldedName, Plain>> ranked(callers.begin(), callers.end());
      std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.second.calls != b.second.calls) return a.second.calls > b.second.calls;
        if (a.second.minutes != b.second.minutes) return a.second.minutes > b.second.minutes;
        return std::lexicographical_compare(
            a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char x, char y) {
              return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
      });
      std::array<std::uint16_t, Regulars::kShown> top{};
      const std::size_t shown = regulars.top(top);
      ASSERT_EQ(shown, std::min(ranked.size(), Regulars::kShown));
      for (std::size_t i = 0; i < shown; ++i) {
        ASSERT_EQ(regulars.caller(top[i]).folded, ranked[i].first) << "seed " << seed;
      }
    }
  }
  // The boards are not empty: most of their days of the period have calls.
  EXPECT_GT(days_with_calls, 400);
}

}  // namespace
}  // namespace kestrum
