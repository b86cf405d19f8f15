// The pieces of one set's fast scan, made from the templates; included only by the files
// scan_pieces_SET.cpp, inside the set's target region, after scan/fast_scan.h and the set.
#pragma once

#include "support/scan_pieces.h"

namespace kestrum::testing {

template <class Set>
int first_event_phrase(std::string_view line) {
  return first_phrase<Set>(kEventPhraseSet, line);
}

template <class Set>
void header_verdicts(const TodayDate& today, std::span<const std::string_view> headers,
                     HeaderVerdict* verdicts) {
  const HeaderPairs pairs(today);
  for (const std::string_view header : headers) *verdicts++ = pair_verdict<Set>(pairs, header);
}

template <class Set>
constexpr ScanPieces pieces() {
  return {Set::kSet,
          &fast_scan::accumulate_call<Set>,
          &first_event_phrase<Set>,
          &header_verdicts<Set>,
          &read_line_view<Set>,
          &pass_line_holding_run<Set>,
          &find_separator_and_header<Set>};
}

}  // namespace kestrum::testing
