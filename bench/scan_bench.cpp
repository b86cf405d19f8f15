// The scan's inner pieces over the lines of a generated log: header tests and event matching,
// each on both strategies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "activity_log_generator.h"
#include "run/memory_file.h"
#include "run/text_file.h"
#include "run/today_date.h"
#include "scan/call_accumulation.h"
#include "scan/header_recognition.h"
#include "scan/header_tests.h"

namespace {

using kestrum::ScanStrategy;

kestrum::TodayDate bench_today() {
  return kestrum::compute_today(kestrum::CalendarDate{2026, 12, 22, 2});
}

// Every piece of a generated log as the scan reads it, split into header lines and the rest.
struct SampleLines {
  std::vector<std::string> headers;
  std::vector<std::string> events;
};

const SampleLines& sample_lines() {
  static const SampleLines lines = [] {
    kestrum::tools::LogMix mix;
    mix.size = 4 << 20;
    mix.today = "12-22-26";
    mix.today_share = 0.5;
    const std::string log = kestrum::tools::activity_log(mix);
    kestrum::MemorySource source(log);
    kestrum::TextReader reader(source);
    SampleLines out;
    char line[kestrum::kLogLineBuffer];
    bool after_separator = false;
    while (reader.read_line(line, kestrum::kLogLineLimit) != 0) {
      std::string text(kestrum::visible_text(line));
      const bool separator = text.find("----------") != std::string::npos;
      if (after_separator) {
        out.headers.push_back(text);
      } else if (!separator) {
        out.events.push_back(text);
      }
      after_separator = separator && !after_separator;
    }
    return out;
  }();
  return lines;
}

template <ScanStrategy kStrategy>
void BM_HeaderVerdict(benchmark::State& state) {
  const kestrum::TodayDate today = bench_today();
  const kestrum::HeaderTests<kStrategy> tests(today);
  const auto& headers = sample_lines().headers;
  for (auto _ : state) {
    int today_calls = 0;
    for (const std::string& header : headers) {
      today_calls += tests.verdict(header) == kestrum::HeaderVerdict::kToday;
    }
    benchmark::DoNotOptimize(today_calls);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * headers.size()));
}
BENCHMARK(BM_HeaderVerdict<ScanStrategy::kPlain>);
BENCHMARK(BM_HeaderVerdict<ScanStrategy::kFast>);

template <ScanStrategy kStrategy>
void BM_FirstEventPhrase(benchmark::State& state) {
  const auto& events = sample_lines().events;
  for (auto _ : state) {
    int rows = 0;
    for (const std::string& line : events) rows += kestrum::first_event_phrase(line, kStrategy);
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * events.size()));
}
BENCHMARK(BM_FirstEventPhrase<ScanStrategy::kPlain>);
BENCHMARK(BM_FirstEventPhrase<ScanStrategy::kFast>);

}  // namespace
