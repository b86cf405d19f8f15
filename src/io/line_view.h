// The line measure and the in-place line read, written once over an instruction set `Set`.
// Templates only, included by the per-set files inside their target region; it includes
// nothing, since what it uses comes in with scan/fast_scan_base.h before that region opens.
#pragma once

namespace kestrum {

// The first LF and the first NUL before it within `window` bytes, Set::kWidth bytes at a
// time; `window` when there is none. The last look ends with the window, skipping what was
// looked at already.
template <class Set>
[[gnu::always_inline]] inline void find_line_end_by_marks(const char* start, std::size_t window,
                                                          std::size_t& lf, std::size_t& nul) {
  constexpr std::size_t kWidth = Set::kWidth;
  lf = nul = window;
  auto look = [&](std::size_t at, std::uint64_t keep) {
    const std::uint64_t lfs = Set::marks(start + at, '\n') & keep;
    const std::uint64_t nuls = Set::marks(start + at, '\0') & keep;
    if (nuls != 0 && nul == window) nul = at + static_cast<std::size_t>(std::countr_zero(nuls));
    if (lfs == 0) return false;
    lf = at + static_cast<std::size_t>(std::countr_zero(lfs));
    return true;
  };
  std::size_t i = 0;
  for (; i + kWidth <= window; i += kWidth) {
    if (look(i, ~std::uint64_t{0})) return;
  }
  if (i == window) return;
  if (window >= kWidth) {
    look(window - kWidth, ~std::uint64_t{0} << (i - (window - kWidth)));
    return;
  }
  // Too few for one look.
  for (; i < window && lf == window; ++i) {
    if (start[i] == '\0' && nul == window) nul = i;
    if (start[i] == '\n') lf = i;
  }
}

// How read_line would take the line at `start`, with `available` bytes of text from there;
// false when the block cannot tell. A set may search in its own way (Set::find_line_end). With
// a set that marks the LFs and NULs of 64 bytes together, the usual line takes one look: when
// its first mark is an LF, that is the line end and any NUL stands past what the line takes;
// only a NUL first has the LFs marked on their own.
template <class Set>
[[gnu::always_inline]] inline bool measure_line(const char* start, std::size_t available,
                                                std::size_t limit, LineMeasure& line) {
  if constexpr (requires { Set::find_line_end(start, available, limit, line); }) {
    return Set::find_line_end(start, available, limit, line);
  } else {
    if constexpr (requires { Set::line_end_marks_64(start); }) {
      if (available >= 64) {
        auto lf = static_cast<std::size_t>(std::countr_zero(Set::line_end_marks_64(start)));
        std::size_t nul = 64;  // 64 when none
        if (lf < 64 && start[lf] == '\0') {
          nul = lf;
          lf = static_cast<std::size_t>(std::countr_zero(Set::marks_64(start, '\n')));
        }
        // No LF in 64 bytes tells the line only when the window is no wider. With 64 bytes
        // available, an LF among them lies within min(available, limit + 1) exactly when it
        // lies within limit + 1.
        if (lf < 64 || limit < 64) {
          return measure_from(start, available, limit, limit + 1, lf, nul, line);
        }
      }
    }
    const std::size_t window = line_window(available, limit);
    std::size_t lf;
    std::size_t nul;
    find_line_end_by_marks<Set>(start, window, lf, nul);
    return measure_from(start, available, limit, window, lf, nul, line);
  }
}

// The same as read_line into `scratch` (limit + 1 bytes), handing out the line's visible text
// (up to its first NUL) in `visible`: in place in the block when the line lies in it, else
// from `scratch`. Returns what read_line returns. Built into the loop that reads a call's event
// lines; read_line_view below is the same as a function of its own.
template <class Set>
[[gnu::always_inline]] inline std::size_t read_line_view_inline(TextReader& reader, char* scratch,
                                                                std::size_t limit,
                                                                std::string_view& visible) {
  LineMeasure line;
  if (limit != 0 && reader.fill() &&
      measure_line<Set>(reader.unread(), reader.unread_size(), limit, line)) {
    char* start = reader.unread();
    // These bytes are never read again: the CR of a CR LF becomes the line end in place, and
    // the LF after it a CR, so that the block still holds as many of each as the log (the
    // check counts the line ends before a place in it).
    if (line.crlf) {
      start[line.taken - 1] = '\n';
      start[line.taken] = '\r';
    }
    visible = std::string_view(start, std::min(line.nul, line.taken));
    reader.skip(line.consumed);
    return line.taken;
  }
  const std::size_t taken = reader.read_line(scratch, limit);
  visible = visible_text(scratch);
  return taken;
}

template <class Set>
std::size_t read_line_view(TextReader& reader, char* scratch, std::size_t limit,
                           std::string_view& visible) {
  return read_line_view_inline<Set>(reader, scratch, limit, visible);
}

}  // namespace kestrum
