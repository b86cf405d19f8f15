// Bounded line reads over a generated log held in memory.
#include <benchmark/benchmark.h>

#include <string>

#include "activity_log_generator.h"
#include "run/memory_file.h"
#include "run/text_file.h"

namespace {

const std::string& sample_log() {
  static const std::string log = [] {
    kestrum::tools::LogMix mix;
    mix.size = 16 << 20;
    return kestrum::tools::activity_log(mix);
  }();
  return log;
}

void BM_ReadLine(benchmark::State& state) {
  const std::string& log = sample_log();
  char line[90];
  for (auto _ : state) {
    kestrum::MemorySource source(log);
    kestrum::TextReader reader(source);
    std::size_t lines = 0;
    while (reader.read_line(line, 89) != 0) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(log.size()));
}
BENCHMARK(BM_ReadLine)->Unit(benchmark::kMillisecond);

}  // namespace
