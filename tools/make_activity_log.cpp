// Writes a synthetic activity log of a given size and mix, for benchmarks:
//   make_activity_log --size 1G --today 12-22-26 --today-share 0.02 --seed 1 --output FILE
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "activity_log_generator.h"

namespace {

// Returns the exit status for bad arguments, so callers can return its result directly; --help
// prints the same text but exits with 0.
int usage() {
  std::fputs(
      "Usage: make_activity_log [--size N[K|M|G]] [--today MM-DD-YY] [--today-share F]\n"
      "                         [--seed N] [--output FILE]\n"
      "Writes a CR LF activity log of at least N bytes (default 1M) to FILE or standard\n"
      "output; a share F (0 to 1, default 0.02) of the calls is dated today.\n",
      stderr);
  return 2;
}

// The whole text must be one number: end == text means nothing was read, and *end catches trailing
// characters. NaN fails the range comparisons.
bool parse_share(const char* text, double& share) {
  char* end = nullptr;
  errno = 0;
  share = std::strtod(text, &end);
  return errno == 0 && end != text && *end == '\0' && share >= 0.0 && share <= 1.0;
}

bool parse_seed(const char* text, std::uint64_t& seed) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  seed = value;
  // strtoull accepts a minus sign and wraps the result, so "-1" would become a huge seed without
  // the test of the first character.
  return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  kestrum::tools::LogMix mix;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option == "--help") {
      usage();
      return 0;
    }
    // Every option other than --help takes a value, so one standing last is an error.
    if (i + 1 >= argc) return usage();
    const char* value = argv[++i];
    bool ok = true;
    if (option == "--size") {
      ok = kestrum::tools::parse_size(value, mix.size);
    } else if (option == "--today") {
      mix.today = value;
      // Must be checked here, since the generator picks the digits out by position without testing
      // them.
      ok = kestrum::tools::valid_today(mix.today);
    } else if (option == "--today-share") {
      ok = parse_share(value, mix.today_share);
    } else if (option == "--seed") {
      ok = parse_seed(value, mix.seed);
    } else if (option == "--output") {
      output = value;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "make_activity_log: bad %s %s\n", argv[i - 1], value);
      return usage();
    }
  }

  // Binary mode keeps the CR LF line ends as generated on systems that translate text output.
  std::FILE* file = output ? std::fopen(output, "wb") : stdout;
  if (file == nullptr) {
    std::fprintf(stderr, "make_activity_log: cannot open %s: %s\n", output, std::strerror(errno));
    return 1;
  }
  bool ok = true;
  kestrum::tools::generate_activity_log(mix, [&](std::string_view piece) {
    // After a failed write the generator still runs to its end, but further pieces are dropped.
    if (ok && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) ok = false;
  });
  // Buffered bytes may fail only now. For standard output, which is not closed here, this is the
  // last check.
  if (std::fflush(file) != 0) ok = false;
  if (output && std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "make_activity_log: write failed\n");
    return 1;
  }
  return 0;
}
