// Bounded line reads over a generated log held in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "activity_log_generator.h"
#include "instruction_set_from_environment.h"
#include "io/text_reader.h"
#include "support/memory_file.h"
#include "support/scan_pieces.h"

namespace {

// The pieces of the set the benchmarks time.
const kestrum::testing::ScanPieces& bench_pieces() {
  return kestrum::testing::pieces_of(kestrum::bench::instruction_set_from_environment());
}

const std::string& sample_log() {
  static const std::string log = [] {
    kestrum::tools::LogMix mix;
    mix.size = 16 << 20;
    return kestrum::tools::activity_log(mix);
  }();
  return log;
}

// Reads the whole sample log with `read_all(reader, line)`, which counts what it reads, once
// per iteration.
template <typename ReadAll>
void read_sample_log(benchmark::State& state, ReadAll read_all) {
  const std::string& log = sample_log();
  char line[90];
  for (auto _ : state) {
    kestrum::MemorySource source(log);
    kestrum::TextReader reader(source);
    benchmark::DoNotOptimize(read_all(reader, line));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(log.size()));
}

void BM_ReadLine(benchmark::State& state) {
  read_sample_log(state, [](kestrum::TextReader& reader, char* line) {
    std::size_t lines = 0;
    while (reader.read_line(line, 89) != 0) ++lines;
    return lines;
  });
}
BENCHMARK(BM_ReadLine)->Unit(benchmark::kMillisecond);

// Each line's visible text in place, as the scan reads event lines.
void BM_ReadLineView(benchmark::State& state) {
  read_sample_log(state, [](kestrum::TextReader& reader, char* line) {
    std::size_t lines = 0;
    std::string_view visible;
    while (bench_pieces().read_line_view(reader, line, 89, visible) != 0) ++lines;
    return lines;
  });
}
BENCHMARK(BM_ReadLineView)->Unit(benchmark::kMillisecond);

// From separator to separator, as the line by line scan passes over the calls of other days.
void BM_PassLineHoldingRun(benchmark::State& state) {
  read_sample_log(state, [](kestrum::TextReader& reader, char* line) {
    std::size_t lines = 0;
    while (bench_pieces().pass_line_holding_run(reader, line, 89) != 0) ++lines;
    return lines;
  });
}
BENCHMARK(BM_PassLineHoldingRun)->Unit(benchmark::kMillisecond);

// Each separator and the header after it, a block at a time, as the scan passes the calls of
// other days; the lines that the block cannot tell about go the line by line way.
void BM_FindRunAndNextLine(benchmark::State& state) {
  read_sample_log(state, [](kestrum::TextReader& reader, char* line) {
    const kestrum::testing::ScanPieces& room = bench_pieces();
    std::size_t headers = 0;
    kestrum::SeparatorCache cache;
    kestrum::SeparatorAndHeader found;
    for (;;) {
      while (room.find_separator_and_header(reader, cache, 89, found)) {
        ++headers;
        reader.skip(found.after);
      }
      if (room.pass_line_holding_run(reader, line, 89) == 0) break;
      std::string_view header;
      if (room.read_line_view(reader, line, 89, header) == 0) break;
      ++headers;
    }
    return headers;
  });
}
BENCHMARK(BM_FindRunAndNextLine)->Unit(benchmark::kMillisecond);

}  // namespace
