// Synthetic activity logs for benchmarks and differential tests: the host's block layout,
// every event phrase, the odd malformed call, CR LF line ends. The same seed gives the
// same bytes on every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrum::tools {

struct LogMix {
  std::uint64_t size = 1 << 20;    // bytes to write; the last call may run a little past it
  std::string today = "12-22-26";  // MM-DD-YY, the date a share of the calls carries
  double today_share = 0.02;       // fraction of calls dated today, 0 to 1
  std::uint64_t seed = 1;
};

// Checks `today` for the MM-DD-YY form; the generator relies on it.
bool valid_today(std::string_view today);

// Writes the log in pieces to `out`, in order.
void generate_activity_log(const LogMix& mix, const std::function<void(std::string_view)>& out);

// The whole log in memory, for tests.
std::string activity_log(const LogMix& mix);

// Parses "123", "64K", "256M", "1G" (binary multiples); false on anything else.
bool parse_size(std::string_view text, std::uint64_t& size);

}  // namespace kestrum::tools
