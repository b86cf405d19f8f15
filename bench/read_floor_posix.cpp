// The floor of reading a log and looking at every byte once, two ways: read() into one block of
// the reader's size (as the program reads), or mmap() of the file in windows of a given size.
// Each way counts the hyphens of the file, as a stand-in for the scan's look at every byte, and
// may look at each block (or each piece of a window of that size) again `passes` times, as a
// stand-in for a scan that does more work on each byte. compare.sh does not run it; the
// performance page says how it was run.
//
//   read_floor read|map|map-populate FILE WINDOW [PASSES]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Plain loops over the bytes, which the compiler makes vector code of: byte-sized sums for at
// most 255 rounds of 16 bytes, then added up.
std::uint64_t hyphens(const char* bytes, std::size_t size) {
  std::uint64_t count = 0;
  std::size_t i = 0;
  while (size - i >= 16) {
    std::uint8_t sums[16] = {};
    for (int round = 0; round < 255 && size - i >= 16; ++round, i += 16) {
      for (std::size_t k = 0; k < 16; ++k) {
        sums[k] = static_cast<std::uint8_t>(sums[k] + (bytes[i + k] == '-'));
      }
    }
    for (std::uint8_t sum : sums) count += sum;
  }
  for (; i < size; ++i) count += bytes[i] == '-';
  return count;
}

// The bytes once, and again `passes` - 1 times a piece of at most `piece` bytes at a time.
std::uint64_t look(const char* bytes, std::size_t size, std::size_t piece, int passes) {
  std::uint64_t count = 0;
  for (std::size_t at = 0; at < size; at += piece) {
    const std::size_t part = size - at < piece ? size - at : piece;
    // Each pass from a byte further on, so that no two passes are the same work.
    for (int pass = 0; pass < passes && pass < static_cast<int>(part); ++pass) {
      count += hyphens(bytes + at + pass, part - static_cast<std::size_t>(pass));
    }
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: read_floor read|map|map-populate FILE WINDOW [PASSES]\n");
    return 2;
  }
  const std::string_view way = argv[1];
  const int fd = ::open(argv[2], O_RDONLY);
  const std::size_t window = std::strtoull(argv[3], nullptr, 0);
  const int passes = argc > 4 ? std::atoi(argv[4]) : 1;
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0 || window == 0 || passes < 1) return 2;
  constexpr std::size_t kPiece = 256 * 1024;  // the reader's block
  std::uint64_t count = 0;
  if (way == "read") {
    // On a page boundary, as the reader's block is.
    struct alignas(4096) Page {
      char bytes[4096];
    };
    const std::unique_ptr<Page[]> pages(new Page[(window + 4095) / 4096]);
    char* block = pages[0].bytes;
    for (ssize_t got; (got = ::read(fd, block, window)) > 0;) {
      count += look(block, static_cast<std::size_t>(got), window, passes);
    }
  } else {
    const int flags = MAP_PRIVATE | (way == "map-populate" ? MAP_POPULATE : 0);
    const auto size = static_cast<std::size_t>(info.st_size);
    for (std::size_t at = 0; at < size; at += window) {
      const std::size_t length = size - at < window ? size - at : window;
      void* map = ::mmap(nullptr, length, PROT_READ, flags, fd, static_cast<off_t>(at));
      if (map == MAP_FAILED) return 1;
      count += look(static_cast<const char*>(map), length, kPiece, passes);
      ::munmap(map, length);
    }
  }
  ::close(fd);
  std::printf("%llu\n", static_cast<unsigned long long>(count));
  return 0;
}
