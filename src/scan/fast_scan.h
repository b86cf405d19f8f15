// The whole fast scan, written once over an instruction set `Set`, and the room that holds it.
// Templates only, included by the per-set files (scan/sets/) inside their target region. Each
// includes scan/fast_scan_base.h before it opens that region, so that the include below adds
// nothing there: no function but the templates' is built with a set's target options.
#pragma once

#include "scan/fast_scan_base.h"
// The other templates of the fast scan.
#include "io/line_view.h"
#include "scan/byte_census.h"
#include "scan/header_pairs.h"
#include "scan/phrase_search.h"
#include "scan/separator_search.h"

namespace kestrum::fast_scan {

// The caller's name as call_header::copy_caller_name copies it: with a set that cleans sixteen
// columns at once, two overlapping words of them do all 20 when the line holds them.
template <class Set>
void copy_caller_name(std::string_view header, CallRecord& call) {
  using namespace call_header;
  if constexpr (requires { Set::clean_name_16(header.data(), call.caller_name); }) {
    static_assert(kNameLength > 16 && kNameLength <= 32);
    constexpr std::size_t kSecond = kNameLength - 16;
    const std::string_view body = body_of(header);
    if (body.size() >= kNameColumn + kNameLength) {
      const char* from = body.data() + kNameColumn;
      call.caller_name[kNameLength] = '\0';
      const std::uint32_t tags = Set::clean_name_16(from, call.caller_name) |
                                 Set::clean_name_16(from + kSecond, call.caller_name + kSecond)
                                     << kSecond;
      const std::size_t tag =
          tags == 0 ? kNameLength : static_cast<std::size_t>(std::countr_zero(tags));
      std::fill(call.caller_name + tag, call.caller_name + kNameLength, ' ');
      return;
    }
  }
  call_header::copy_caller_name(header, call);
}

// The next line's visible text, valid until the next read; false at the end of the log or on a
// failed read.
template <class Set>
[[gnu::always_inline]] inline bool next_line(TextReader& log, char (&line)[kLogLineBuffer],
                                             std::string_view& visible) {
  return read_line_view<Set>(log, line, kLogLineLimit, visible) != 0 && !log.failed();
}

// A function of its own, with the line read built in: built into the scan it cost the block
// pass registers (with the portable set some 3 million more instructions for a 64 MiB log).
template <class Set>
[[gnu::noinline]] void accumulate_call(TextReader& log, CallRecord& call, DayTotals& totals,
                                       CallObserver& observer, CallSurvey* survey) {
  reset_figures(call);
  char line[kLogLineBuffer];
  std::string_view visible;
  while (read_line_view_inline<Set>(log, line, kLogLineLimit, visible) != 0 && !log.failed()) {
    if (survey != nullptr) survey->call_line(visible);
    const int row = first_phrase<Set>(kEventPhraseSet, visible);
    if (row >= 0 && take_event(row, visible, call, totals)) break;
  }
  finish_call(call, totals, observer);
}

// Passes the calls of the current block that are certainly not listed: a separator line and a
// header that is not today's. They only give their dots, counted and shown at once. Stops
// wherever the block cannot tell, for the line by line scan, and right before a header of
// today, with its separator passed: then true. The whole pass is one loop over the block, which
// is taken as read once, at the end.
template <class Set>
bool pass_unlisted_calls(TextReader& log, SeparatorCache& cache, const HeaderPairs& pairs,
                         CallObserver& observer, CallSurvey* survey) {
  if (log.failed()) return false;
  const char* const block = log.unread();
  const std::size_t size = log.unread_size();
  std::size_t dots = 0;
  bool at_today = false;
  std::size_t at = 0;
  SeparatorAndHeader found;
  // A set whose verdict's looks find a header's NUL leaves it to them, and so the usual
  // header is read once after its LF is found.
  constexpr bool kNulsLater = kNulsByLooks<Set>;
  while (at < size &&
         find_separator_in<Set, kNulsLater>(block + at, size - at, cache, kLogLineLimit, found)) {
    HeaderVerdict verdict;
    if constexpr (kNulsLater) {
      verdict = pair_verdict_of_line<Set>(pairs, found.next_line);
    } else {
      verdict = pair_verdict<Set>(pairs, found.next_line);
    }
    if (verdict == HeaderVerdict::kToday) {
      at += found.next;
      at_today = true;
      break;
    }
    if (verdict == HeaderVerdict::kOtherDay) ++dots;
    if (survey != nullptr) survey->call_header(found.next_line, verdict);
    at += found.after;
  }
  log.skip(at);
  if (dots > 0) observer.progress_dots(dots);
  return at_today;
}

template <class Set>
void scan(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
          DayTotals& totals, CallObserver& observer, CallSurvey* survey) {
  char line[kLogLineBuffer];
  const HeaderPairs pairs(today);
  SeparatorCache cache;
  for (;;) {
    const bool at_today = pass_unlisted_calls<Set>(log, cache, pairs, observer, survey);
    if (!at_today && (pass_line_holding_run<Set>(log, line, kLogLineLimit) == 0 || log.failed())) {
      return;
    }
    // The line after a separator is the call header; a drop goes on looking from the next line.
    std::string_view header;
    if (!next_line<Set>(log, line, header)) return;
    const HeaderVerdict verdict =
        at_today ? HeaderVerdict::kToday : pair_verdict<Set>(pairs, header);
    if (!call_header::admits(header, verdict, filter, call, observer, survey)) continue;
    copy_caller_name<Set>(header, call);
    if (call_header::hidden(filter, call, survey)) continue;
    accumulate_call<Set>(log, call, totals, observer, survey);
  }
}

// The period's verdict of a header, by byte pairs as the day's (scan/header_pairs.h): the rare
// pairs rule out "READY FOR CALLS" and "EVENT", and only where the two digits of one of the
// period's months stand is a date form looked for, the rightmost first. Lines that the pairs
// of one word cannot cover take the plain verdict.
template <class Set>
HeaderVerdict period_verdict(const PeriodDates& dates, std::string_view header, int& day) {
  constexpr std::size_t kWidth = Set::kWidth;
  static_assert(kWidth <= 64);
  if (header.size() <= kWidth || header.size() - 1 > 64) return dates.verdict(header, day);
  if (!HeaderPairs::has_colon(header)) return HeaderVerdict::kNoCall;
  const std::size_t last = header.size() - 1 - kWidth;
  std::uint64_t rare = 0;
  std::uint64_t months = 0;
  for (std::size_t base = 0;; base += kWidth) {
    const std::size_t start = std::min(base, last);
    const char* at = header.data() + start;
    using P = HeaderPairs;
    rare |=
        Set::either_pair_marks(at, kReadyForCalls[P::kReadyPair], kReadyForCalls[P::kReadyPair + 1],
                               kEventHeader[P::kEventPair], kEventHeader[P::kEventPair + 1])
        << start;
    for (const PeriodDates::MonthPair& month : dates.months()) {
      months |= Set::pair_marks(at, month.first, month.second) << start;
    }
    if (start == last) break;
  }
  if (HeaderPairs::rules_out(header, 0, rare)) return HeaderVerdict::kNoCall;
  for (; months != 0; months &= ~(std::uint64_t{1} << (63 - std::countl_zero(months)))) {
    day = dates.day_at(header, static_cast<std::size_t>(63 - std::countl_zero(months)));
    if (day >= 0) return HeaderVerdict::kToday;
  }
  day = -1;
  return HeaderVerdict::kOtherDay;
}

// The scan of a period: while every day looks for a separator, the calls of other days pass in
// the reader's block with their dots counted, as above; from a header of the period on, line
// by line through `machine` until every day looks again.
template <class Set>
void scan_period(TextReader& log, PeriodMachine& machine) {
  char line[kLogLineBuffer];
  SeparatorCache cache;
  SeparatorAndHeader found;
  std::string_view visible;
  CallSurvey* const survey = machine.survey();
  for (;;) {
    if (machine.all_looking()) {
      std::size_t dots = 0;
      bool at_period = false;
      while (find_separator_and_header<Set>(log, cache, kLogLineLimit, found)) {
        int day = -1;
        const HeaderVerdict verdict = period_verdict<Set>(machine.dates(), found.next_line, day);
        if (verdict == HeaderVerdict::kToday) {
          log.skip(found.next);
          at_period = true;
          break;
        }
        if (verdict == HeaderVerdict::kOtherDay) ++dots;
        if (survey != nullptr) survey->call_header(found.next_line, verdict);
        log.skip(found.after);
      }
      if (dots > 0) machine.observer().progress_dots(dots);
      if (!at_period &&
          (pass_line_holding_run<Set>(log, line, kLogLineLimit) == 0 || log.failed())) {
        break;
      }
      machine.expect_header();
    }
    if (!next_line<Set>(log, line, visible)) break;
    machine.take_line(visible,
                      machine.calls_open() ? first_phrase<Set>(kEventPhraseSet, visible) : -1);
  }
  machine.end_of_log();
}

template <class Set>
constexpr ScanRoom room(bool (*runs_here)()) {
  return {Set::kSet,         runs_here,          &scan<Set>,
          &scan_period<Set>, &census_block<Set>, &line_feeds_in<Set>};
}

}  // namespace kestrum::fast_scan
