// Synthetic activity logs for benchmarks and differential tests: the host's block layout,
// every event phrase, the odd malformed call, CR LF line ends. The same seed gives the
// same bytes on every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrum::tools {

// The line a board writes around each event phrase, keyed by the phrase's own text: a phrase
// added to the scan's table (scan/event_phrases.h) without its line here stops the build, and
// a row moved or inserted there cannot give another phrase's line. In `form`, the phrase
// stands as written; "{t}" is the time (HH:MM), "{f}" a file name, "{n:K}" a number from 1 to
// K, "{p}" "Public" or "Private". A sign-off line may end with "   Time Logged: N".
struct PhraseLine {
  std::string_view phrase;
  std::string_view form;
  // Hundredths of the event lines that hold it; for a sign-off phrase, of the calls' ends.
  int weight;
};
inline constexpr PhraseLine kPhraseLines[] = {
    {"      * New user added", "      * New user added", 3},
    {"* Fast Login access allowed", "      * Fast Login access allowed", 8},
    {"* Paged sysop at", "      * Paged sysop at {t}", 3},
    {"      * Bulletin", "      * Bulletin {n:12} read", 14},
    {"      * QUES", "      * QUES{n:3} answered", 3},
    {"      * Newsletter", "      * Newsletter read", 4},
    {"UPLOADED", "{t} {f} UPLOADED", 6},
    {"downloaded from", "{t} {f} downloaded from area {n:20}", 14},
    {"message left", "{t} {p} message left in area {n:20}", 9},
    {"comment to sysop left", "{t} A comment to sysop left", 2},
    {"* Packet download successful", "{t}      * Packet download successful", 4},
    {"*   Msg #", "      *   Msg # {n:5000} uploaded", 4},
    {"Signed off NORMALLY", "{t} Signed off NORMALLY", 70},
    {"Auto logoff", "{t} Auto logoff", 8},
    {"Off by DROPPING CARRIER", "{t} Off by DROPPING CARRIER", 12},
    {"FORCED OFF", "{t} FORCED OFF", 4},
    {"EXCEEDED their time", "{t} EXCEEDED their time", 6},
};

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
