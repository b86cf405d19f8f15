#include "scan/header_recognition.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/cpu_features.h"
#include "scan/call_accumulation.h"
#include "scan/header_verdict.h"
#include "scan/log_lines.h"

namespace kestrum {
namespace {

constexpr std::size_t kNameColumn = 6;
constexpr std::size_t kNameLength = sizeof(CallRecord::caller_name) - 1;
constexpr std::size_t kTagColumnLimit = 80;  // a "[" from here on opens no call tag
constexpr int kHourLimit = 24;               // inclusive: 24:00 and 23:60 still pass
constexpr int kMinuteLimit = 60;
constexpr char kDelete = '\x7f';

using log_lines::holds;

// Whether the tag filter keeps the call of `header`; the tag is looked at where it lies.
bool passes_tag_filter(std::string_view header, const CallFilter& filter) {
  using Mode = CallFilter::Mode;
  const std::size_t open = header.find('[', kNameColumn);
  // A header without a tag names nothing to exclude, and nothing to include.
  if (open == std::string_view::npos) return filter.mode == Mode::kExclude;
  if (open >= kTagColumnLimit) return false;
  // An unclosed tag runs on through the line end, which it then holds.
  const std::size_t close = header.find(']', open);
  const std::string_view tag =
      header.substr(open, close == std::string_view::npos ? close : close - open + 1);
  if (filter.mode == Mode::kExclude) return !holds(filter.tags, tag);
  if (filter.mode == Mode::kInclude) return holds(filter.tags, tag);
  return false;
}

// The name comes from the caller: a control byte in it would reach every terminal that shows
// the bulletin (ESC starts a sequence, a form feed clears the screen, a CR overwrites the row).
constexpr bool is_control(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == kDelete;
}

// Columns 6 on, up to the tag or the line end, as exactly 20 blank-padded characters, every
// control byte a blank. The header is the line's visible text, so a NUL has ended it already,
// an LF can only be its last byte, and a lone CR is a character of the line.
template <ScanStrategy kStrategy>
void copy_caller_name(std::string_view header, CallRecord& call) {
  std::string_view body = header;
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  call.caller_name[kNameLength] = '\0';
#if defined(__SSE2__)
  // All 20 columns in the line: two overlapping 16-byte words do the loop below at once.
  if (kStrategy == ScanStrategy::kFast && instruction_set() != InstructionSet::kPortable &&
      body.size() >= kNameColumn + kNameLength) {
    static_assert(kNameLength > 16 && kNameLength <= 32);
    constexpr std::size_t kSecond = kNameLength - 16;
    const char* from = body.data() + kNameColumn;
    const __m128i blanks = _mm_set1_epi8(' ');
    std::uint32_t tags = 0;
    auto cleaned = [&](std::size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      tags |=
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('['))))
          << at;
      // Bytes 0 to 31 are those that an unsigned minimum with 31 leaves as they are.
      const __m128i controls =
          _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1f)), bytes),
                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kDelete)));
      return _mm_or_si128(_mm_andnot_si128(controls, bytes), _mm_and_si128(controls, blanks));
    };
    const __m128i first = cleaned(0);
    const __m128i second = cleaned(kSecond);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(call.caller_name), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(call.caller_name + kSecond), second);
    const std::size_t tag =
        tags == 0 ? kNameLength : static_cast<std::size_t>(std::countr_zero(tags));
    std::fill(call.caller_name + tag, call.caller_name + kNameLength, ' ');
    return;
  }
#endif
  std::fill_n(call.caller_name, kNameLength, ' ');
  for (std::size_t i = 0; i < kNameLength && kNameColumn + i < body.size(); ++i) {
    const char c = body[kNameColumn + i];
    if (c == '[') break;
    call.caller_name[i] = is_control(c) ? ' ' : c;
  }
}

// Passes the calls of the current block that are certainly not listed: a separator line and
// a header that is not today's. They only give their dots, counted and shown at once. Stops
// wherever the block cannot tell, for the line by line scan, and right before a header of
// today, with its separator passed: then true.
bool pass_unlisted_calls(TextReader& log, const HeaderJudge<ScanStrategy::kFast>& tests,
                         CallObserver& observer) {
  std::size_t dots = 0;
  bool at_today = false;
  TextReader::RunAndNextLine found;
  while (log.find_run_and_next_line(kLogLineLimit, '-', log_lines::kSeparator.size(), found)) {
    const HeaderVerdict verdict = tests.verdict(found.next_line);
    if (verdict == HeaderVerdict::kToday) {
      log.pass_run_line(found);
      at_today = true;
      break;
    }
    if (verdict == HeaderVerdict::kOtherDay) ++dots;
    observer.call_header(found.next_line, verdict);
    log.pass(found);
  }
  if (dots > 0) observer.progress_dots(dots);
  return at_today;
}

template <ScanStrategy kStrategy>
void scan_with(TextReader& log, const TodayDate& today, const CallFilter& filter, CallRecord& call,
               DayTotals& totals, CallObserver& observer) {
  char line[kLogLineBuffer];
  const HeaderJudge<kStrategy> tests(today);
  for (;;) {
    bool at_today = false;
    if constexpr (kStrategy == ScanStrategy::kFast) {
      at_today = pass_unlisted_calls(log, tests, observer);
    }
    if (!at_today && !log_lines::pass_separator<kStrategy>(log, line)) return;
    // The line after a separator is the call header; a drop goes on looking from the next line.
    std::string_view header;
    if (!log_lines::next<kStrategy>(log, line, header)) return;
    const HeaderVerdict verdict = at_today ? HeaderVerdict::kToday : tests.verdict(header);
    observer.call_header(header, verdict);
    if (verdict == HeaderVerdict::kNoCall) continue;
    observer.progress_dot();
    if (verdict == HeaderVerdict::kOtherDay) continue;
    const std::int16_t hour = two_char_number(header, 0);
    const std::int16_t minute = two_char_number(header, 3);
    if (hour > kHourLimit || minute > kMinuteLimit) {
      observer.call_left_out(LeftOut::kLogonTime);
      continue;
    }
    if (filter.hide_local_logons && holds(header, "locally")) {
      observer.call_left_out(LeftOut::kLocalLogon);
      continue;
    }
    if (!passes_tag_filter(header, filter)) {
      observer.call_left_out(LeftOut::kTagFilter);
      continue;
    }
    call.logon_hour = hour;
    call.logon_minute = minute;
    copy_caller_name<kStrategy>(header, call);
    if (filter.hidden_names != nullptr && filter.hidden_names->hides(call.caller_name)) {
      observer.call_left_out(LeftOut::kHiddenName);
      continue;
    }
    accumulate_call(log, call, totals, observer, kStrategy);
  }
}

}  // namespace

void scan_activity_log(TextReader& log, const TodayDate& today, const CallFilter& filter,
                       CallRecord& call, DayTotals& totals, CallObserver& observer,
                       ScanStrategy strategy) {
  if (strategy == ScanStrategy::kFast) {
    scan_with<ScanStrategy::kFast>(log, today, filter, call, totals, observer);
  } else {
    scan_with<ScanStrategy::kPlain>(log, today, filter, call, totals, observer);
  }
}

}  // namespace kestrum
