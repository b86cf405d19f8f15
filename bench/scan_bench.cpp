// The scan's inner pieces over the lines of a generated log: header tests and event matching,
// each on both strategies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "activity_log_generator.h"
#include "instruction_set_from_environment.h"
#include "io/text_reader.h"
#include "io/text_writer.h"
#include "render/caller_row.h"
#include "run/parameter_file.h"
#include "scan/header_recognition.h"
#include "scan/header_verdict.h"
#include "scan/log_lines.h"
#include "scan/today_date.h"
#include "support/memory_file.h"
#include "support/plain_scan.h"
#include "support/scan_pieces.h"

namespace {

// The plain way, the reference; or the fast way of the set the benchmarks time.
enum class ScanStrategy { kPlain, kFast };

// Reads the environment again on each call, so a loop over single lines should take what it needs
// from the result once, before it starts.
const kestrum::testing::ScanPieces& bench_pieces() {
  return kestrum::testing::pieces_of(kestrum::bench::instruction_set_from_environment());
}

// The same day as the "12-22-26" that the generated logs below are given as today. The two must
// change together, or the share of today's calls asked for would no longer be judged as today's.
kestrum::TodayDate bench_today() {
  return kestrum::compute_today(kestrum::CalendarDate{2026, 12, 22, 2});
}

// Every piece of a generated log as the scan reads it, split into header lines and the rest.
struct SampleLines {
  std::vector<std::string> headers;
  std::vector<std::string> events;
};

// The log is generated and split on the first call only; later calls return the same lines, so
// views into them stay valid for the rest of the process.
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
      // The text is copied because the next read_line overwrites the buffer.
      std::string text(kestrum::visible_text(line));
      const bool separator = text.find("----------") != std::string::npos;
      if (after_separator) {
        out.headers.push_back(text);
      } else if (!separator) {
        out.events.push_back(text);
      }
      // The line after a separator is a header whatever it holds, even ten hyphens, and cannot
      // itself announce another header. With S for a separator, the lines S, A, B, S, S, C give
      // the headers A and the second S, and the events B and C; the separators that announce a
      // header go into neither list.
      after_separator = separator && !after_separator;
    }
    return out;
  }();
  return lines;
}

// Compares judging the headers one at a time with handing the whole list over in one call. Each
// iteration covers every sample header, and the items counted are headers, so the two rates
// compare directly.
template <ScanStrategy kStrategy>
void BM_HeaderVerdict(benchmark::State& state) {
  const kestrum::TodayDate today = bench_today();
  const kestrum::HeaderJudge plain(today);
  // Views into the static sample, made before the loop so that building them is not timed.
  const std::vector<std::string_view> headers(sample_lines().headers.begin(),
                                              sample_lines().headers.end());
  // One slot for each header, made up front: header_verdicts gets only a bare pointer to write
  // through.
  std::vector<kestrum::HeaderVerdict> verdicts(headers.size());
  for (auto _ : state) {
    if constexpr (kStrategy == ScanStrategy::kFast) {
      bench_pieces().header_verdicts(today, headers, verdicts.data());
    } else {
      for (std::size_t i = 0; i < headers.size(); ++i) verdicts[i] = plain.verdict(headers[i]);
    }
    // Counting today's verdicts reads every result in both strategies alike, and handing the count
    // to DoNotOptimize keeps the compiler from dropping the work.
    int today_calls = 0;
    for (const kestrum::HeaderVerdict verdict : verdicts) {
      today_calls += verdict == kestrum::HeaderVerdict::kToday;
    }
    benchmark::DoNotOptimize(today_calls);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(headers.size()));
}
BENCHMARK(BM_HeaderVerdict<ScanStrategy::kPlain>);
BENCHMARK(BM_HeaderVerdict<ScanStrategy::kFast>);

template <ScanStrategy kStrategy>
void BM_FirstEventPhrase(benchmark::State& state) {
  const auto& events = sample_lines().events;
  for (auto _ : state) {
    int rows = 0;
    if constexpr (kStrategy == ScanStrategy::kFast) {
      // Fetched once per iteration, so the environment lookup is spread over all the event lines
      // instead of being paid for each.
      const auto first = bench_pieces().first_event_phrase;
      for (const std::string& line : events) rows += first(line);
    } else {
      for (const std::string& line : events)
        rows += kestrum::testing::first_event_phrase_plain(line);
    }
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}
BENCHMARK(BM_FirstEventPhrase<ScanStrategy::kPlain>);
BENCHMARK(BM_FirstEventPhrase<ScanStrategy::kFast>);

}  // namespace

namespace {

// A whole scan of a generated log in memory, rows formatted into bulletins that store nothing.
class NullSink : public kestrum::ByteSink {
 public:
  bool write_bytes(const char*, std::size_t) override { return true; }
  bool close() override { return true; }
};

// Formats each completed call into both bulletins as the scan reports it, so the whole-scan time
// includes rendering. It keeps a reference to the pair, which must outlive it.
class RowObserver : public kestrum::CallObserver {
 public:
  RowObserver(kestrum::BulletinPair& bulletins, ScanStrategy strategy)
      : bulletins_(bulletins), strategy_(strategy) {}
  void progress_dot() override { ++dots; }
  void call_complete(const kestrum::CallRecord& call) override {
    if (strategy_ == ScanStrategy::kFast) {
      kestrum::write_caller_row(bulletins_, call, kestrum::kDefaultOperatorName);
    } else {
      kestrum::write_general_caller_row(bulletins_, call, kestrum::kDefaultOperatorName);
    }
  }
  int dots = 0;

 private:
  kestrum::BulletinPair& bulletins_;
  ScanStrategy strategy_;
};

// Keeps one 64 MiB log for each percentage, made when first asked for; an empty slot means not
// made yet. The percentage is the index, so it must lie from 0 to 100: 2 fills logs[2] with a
// today_share of 0.02.
const std::string& whole_log(int share_percent) {
  static std::string logs[101];
  std::string& log = logs[share_percent];
  if (log.empty()) {
    kestrum::tools::LogMix mix;
    mix.size = 64 << 20;
    mix.today = "12-22-26";
    mix.today_share = share_percent / 100.0;
    log = kestrum::tools::activity_log(mix);
  }
  return log;
}

// The benchmark's argument is the percentage of today's calls. Source, reader, record, totals and
// writers are made anew in each iteration, so each scan starts at the log's first byte with
// nothing carried over.
template <ScanStrategy kStrategy>
void BM_WholeScan(benchmark::State& state) {
  const std::string& log = whole_log(static_cast<int>(state.range(0)));
  kestrum::ParameterSet settings;
  // Both values keep their line end, as read_parameter_file leaves it in the settings it stores.
  std::snprintf(settings.tag_filter, sizeof settings.tag_filter, "E\n");
  std::snprintf(settings.local_logons, sizeof settings.local_logons, "Y\n");
  const kestrum::TodayDate today = bench_today();
  for (auto _ : state) {
    NullSink text_sink;
    NullSink ansi_sink;
    kestrum::TextWriter text(text_sink);
    kestrum::TextWriter ansi(ansi_sink);
    kestrum::BulletinPair bulletins{text, ansi};
    RowObserver observer(bulletins, kStrategy);
    kestrum::MemorySource source(log);
    kestrum::TextReader reader(source);
    kestrum::CallRecord call;
    kestrum::DayTotals totals;
    if constexpr (kStrategy == ScanStrategy::kFast) {
      kestrum::scan_activity_log(reader, today, kestrum::call_filter(settings), call, totals,
                                 observer, nullptr,
                                 kestrum::bench::instruction_set_from_environment());
    } else {
      kestrum::testing::scan_plain(reader, today, kestrum::call_filter(settings), call, totals,
                                   observer);
    }
    benchmark::DoNotOptimize(totals);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(log.size()));
}
// At 2 percent the time goes mostly into passing over other days' calls; at 100 percent every call
// is today's, and event matching and row formatting weigh far more.
BENCHMARK(BM_WholeScan<ScanStrategy::kPlain>)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScan<ScanStrategy::kFast>)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
