// What both scans take from a call header line of today: the logon time, the local-logon and
// tag tests, and the caller's name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "io/fixed_text.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/log_lines.h"

namespace kestrum::call_header {

inline constexpr std::size_t kNameColumn = 6;
inline constexpr std::size_t kNameLength = sizeof(CallRecord::caller_name) - 1;
inline constexpr std::size_t kTagColumnLimit = 80;  // a "[" from here on opens no call tag
inline constexpr int kHourLimit = 24;               // inclusive: 24:00 and 23:60 still pass
inline constexpr int kMinuteLimit = 60;
inline constexpr char kDelete = '\x7f';

// Where the call tag of `header` lies: the tag, brackets included, or an empty view at the
// header's end when it has none. A "[" from kTagColumnLimit on gives a tag of its own, which
// no filter keeps.
inline std::string_view call_tag(std::string_view header) {
  const std::size_t open = header.find('[', kNameColumn);
  if (open == std::string_view::npos) return header.substr(header.size());
  // An unclosed tag runs on through the line end, which it then holds.
  const std::size_t close = header.find(']', open);
  return header.substr(open, close == std::string_view::npos ? close : close - open + 1);
}

// Whether the tag filter keeps the call of `header`; the tag is looked at where it lies.
inline bool passes_tag_filter(std::string_view header, const CallFilter& filter) {
  using Mode = CallFilter::Mode;
  const std::string_view tag = call_tag(header);
  // A header without a tag names nothing to exclude, and nothing to include.
  if (tag.empty()) return filter.mode == Mode::kExclude;
  if (static_cast<std::size_t>(tag.data() - header.data()) >= kTagColumnLimit) return false;
  if (filter.mode == Mode::kExclude) return !holds(filter.tags, tag);
  if (filter.mode == Mode::kInclude) return holds(filter.tags, tag);
  return false;
}

// Why the call of today's `header` is not listed, the first test that fails: a logon time out
// of range, a local logon hidden, the tag filter. Nothing when it is listed; then its logon
// time is set.
inline std::optional<LeftOut> refusal(std::string_view header, const CallFilter& filter,
                                      CallRecord& call) {
  const std::int16_t hour = two_char_number(header, 0);
  const std::int16_t minute = two_char_number(header, 3);
  if (hour > kHourLimit || minute > kMinuteLimit) return LeftOut::kLogonTime;
  if (filter.hide_local_logons && holds(header, "locally")) return LeftOut::kLocalLogon;
  if (!passes_tag_filter(header, filter)) return LeftOut::kTagFilter;
  call.logon_hour = hour;
  call.logon_minute = minute;
  return std::nullopt;
}

// The name comes from the caller: a control byte in it would reach every terminal that shows
// the bulletin (ESC starts a sequence, a form feed clears the screen, a CR overwrites the row).
constexpr bool is_control(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == kDelete;
}

// The header without its line end. The header is the line's visible text, so a NUL has ended
// it already, an LF can only be its last byte, and a lone CR is a character of the line.
inline std::string_view body_of(std::string_view header) {
  if (!header.empty() && header.back() == '\n') header.remove_suffix(1);
  return header;
}

// Columns 6 on, up to the tag or the line end, as exactly 20 blank-padded characters, every
// control byte a blank.
inline void copy_caller_name(std::string_view header, CallRecord& call) {
  const std::string_view body = body_of(header);
  call.caller_name[kNameLength] = '\0';
  std::fill_n(call.caller_name, kNameLength, ' ');
  for (std::size_t i = 0; i < kNameLength && kNameColumn + i < body.size(); ++i) {
    const char c = body[kNameColumn + i];
    if (c == '[') break;
    call.caller_name[i] = is_control(c) ? ' ' : c;
  }
}

// Whether the caller of a listed call is one of the names the sysop hides.
inline bool hides(const CallFilter& filter, const CallRecord& call) {
  return filter.hidden_names != nullptr && filter.hidden_names->hides(call.caller_name);
}

// What both scans do with a call header before its name is taken: tell the survey, if any, of
// it and of why a call of the day is left out, and the observer of its dot. True when the call
// may be listed.
inline bool admits(std::string_view header, HeaderVerdict verdict, const CallFilter& filter,
                   CallRecord& call, CallObserver& observer, CallSurvey* survey) {
  if (survey != nullptr) survey->call_header(header, verdict);
  if (verdict == HeaderVerdict::kNoCall) return false;
  observer.progress_dot();
  if (verdict == HeaderVerdict::kOtherDay) return false;
  if (const auto reason = refusal(header, filter, call)) {
    if (survey != nullptr) survey->call_left_out(*reason);
    return false;
  }
  return true;
}

// After the name is taken: true, with the survey told, when the caller is one the sysop hides.
inline bool hidden(const CallFilter& filter, const CallRecord& call, CallSurvey* survey) {
  if (!hides(filter, call)) return false;
  if (survey != nullptr) survey->call_left_out(LeftOut::kHiddenName);
  return true;
}

}  // namespace kestrum::call_header
