// What any one program that reads a log and writes bulletins of given sizes pays at the least:
// it reads the log and, as it goes, writes as many bytes to two files truncated at open, in
// blocks of the sizes a run reads and writes. No byte is looked at.
//
//   io_floor LOG FIRST FIRST_BYTES SECOND SECOND_BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "io/text_reader.h"
#include "io/text_writer.h"

namespace {

char block[kestrum::kReadBlockSize];
constexpr std::uint64_t kWrite = kestrum::kWriteBlockSize;

bool write_all(int file, std::uint64_t size) {
  while (size > 0) {
    const std::uint64_t chunk = size < kWrite ? size : kWrite;
    const ssize_t wrote = write(file, block, static_cast<std::size_t>(chunk));
    if (wrote <= 0) return false;
    size -= static_cast<std::uint64_t>(wrote);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: io_floor LOG FIRST FIRST_BYTES SECOND SECOND_BYTES\n");
    return 2;
  }
  const int log = open(argv[1], O_RDONLY);
  const int outputs[2] = {open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644),
                          open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644)};
  const std::uint64_t totals[2] = {std::strtoull(argv[3], nullptr, 10),
                                   std::strtoull(argv[5], nullptr, 10)};
  if (log < 0 || outputs[0] < 0 || outputs[1] < 0) {
    std::perror("io_floor");
    return 1;
  }
  const off_t log_size = lseek(log, 0, SEEK_END);
  lseek(log, 0, SEEK_SET);
  // Each output keeps pace with the share of the log read so far, one block at a time.
  std::uint64_t read_so_far = 0;
  std::uint64_t written[2] = {0, 0};
  for (;;) {
    const ssize_t got = read(log, block, sizeof block);
    if (got < 0) return 1;
    read_so_far += static_cast<std::uint64_t>(got);
    for (int i = 0; i < 2; ++i) {
      const std::uint64_t due = got == 0 || log_size <= 0
                                    ? totals[i]
                                    : static_cast<std::uint64_t>(static_cast<double>(totals[i]) *
                                                                 static_cast<double>(read_so_far) /
                                                                 static_cast<double>(log_size));
      while ((due > written[i] && due - written[i] >= kWrite) ||
             (got == 0 && written[i] < totals[i])) {
        const std::uint64_t chunk =
            totals[i] - written[i] < kWrite ? totals[i] - written[i] : kWrite;
        if (!write_all(outputs[i], chunk)) return 1;
        written[i] += chunk;
      }
    }
    if (got == 0) break;
  }
  return close(outputs[0]) == 0 && close(outputs[1]) == 0 ? 0 : 1;
}
