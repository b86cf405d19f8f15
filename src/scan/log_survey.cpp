/*
 * Counts the raw bytes of an activity log while a scan reports its calls, so one pass yields both
 * findings. In survey_log the reader draws its blocks through SurveyedSource, and
 * scan_activity_log calls back into LogSurvey for headers, lines and finished calls. LogSurvey
 * asks the source for line numbers while the block is current, tallies dates in per-day slots, and
 * carries the tag and header line of a listed day's call from its header to its end. The names to
 * hide must be set before the scan starts.
 */
#include "scan/log_survey.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scan/call_header.h"
#include "scan/header_recognition.h"
#include "scan/log_lines.h"

namespace kestrum {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int two_digits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Digits at each of `places` from `at`, and none right before or after the `width` characters.
bool digits_at(std::string_view text, std::size_t at, std::size_t width,
               std::initializer_list<std::size_t> places) {
  if (at + width > text.size()) return false;
  if (at > 0 && is_digit(text[at - 1])) return false;
  if (at + width < text.size() && is_digit(text[at + width])) return false;
  for (std::size_t place : places) {
    if (!is_digit(text[at + place])) return false;
  }
  return true;
}

bool is_run_separator(char c) {
  return c == '-' || c == '/' || c == '.';
}

// Each month is allowed 31 days, so 02/31 passes; slot() has a place for it.
bool valid_month_day(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::size_t SurveyedSource::read_bytes(char* buffer, std::size_t size) {
  const std::size_t got = inner_.read_bytes(buffer, size);
  // Taken before this block's feeds are added below, as line_of counts on from the total at the
  // block's start.
  lines_before_block_ = line_feeds;
  block_ = buffer;
  block_size_ = std::min(got, kReadBlockSize);
  room_.census_block(buffer, block_size_, census_);
  const ByteTally& counts = census_.bytes;
  std::uint64_t pairs = counts.cr_lf_pairs;
  // A CR LF across two blocks.
  if (got > 0 && last_was_cr_ && buffer[0] == '\n') ++pairs;
  if (counts.nuls > 0 && nuls == 0) {
    first_nul_line = line_of(static_cast<const char*>(std::memchr(buffer, '\0', got)));
  }
  if (counts.ctrl_zs > 0 && !ctrl_z) {
    const char* at = static_cast<const char*>(std::memchr(buffer, kCtrlZ, got));
    ctrl_z = true;
    // bytes still excludes this block here, so the sum is the offset from the start of the source.
    ctrl_z_offset = bytes + static_cast<std::uint64_t>(at - buffer);
    ctrl_z_line = line_of(at);
  }
  bytes += got;
  line_feeds += counts.line_feeds;
  carriage_returns += counts.carriage_returns;
  cr_lf_pairs += pairs;
  nuls += counts.nuls;
  // An empty read changes neither flag, so at the end they still tell of the last byte that came
  // through.
  if (got > 0) {
    last_was_cr_ = buffer[got - 1] == '\r';
    ends_in_line_end = buffer[got - 1] == '\n';
  }
  return got;
}

std::uint64_t SurveyedSource::line_of(const char* at) {
  if (block_ == nullptr || at < block_ || at >= block_ + block_size_) {
    // Text outside the block began before it and runs on into it, so it lies on the line still
    // open at the block's start.
    return lines_before_block_ + 1;
  }
  const auto place = static_cast<std::size_t>(at - block_);
  const std::size_t piece = place / BlockCensus::kPiece;
  const std::size_t from = piece * BlockCensus::kPiece;
  // The census holds the feeds before each piece, so only the part of one piece up to the place is
  // counted anew.
  return lines_before_block_ + census_.line_feeds_before[piece] + 1 +
         room_.line_feeds_in(block_ + from, place - from);
}

void SurveyedSource::drain() {
  // Reads from inner_ directly, so the line, NUL and CR LF counts stay at what the reader took in
  // and only bytes grows.
  auto scratch = std::make_unique<char[]>(kReadBlockSize);
  while (std::size_t got = inner_.read_bytes(scratch.get(), kReadBlockSize)) bytes += got;
}

namespace {

// The log's usual date shape at `at`, with no digit right before or after it.
bool log_date_at(std::string_view header, std::size_t at, LogDate& date) {
  // The caller must leave eight characters from `at`; the checks below index them without looking
  // at the size.
  const char* text = header.data() + at;
  const char separator = text[2];
  if (!is_run_separator(separator) || text[5] != separator) return false;
  if (!is_digit(text[0]) || !is_digit(text[1]) || !is_digit(text[3]) || !is_digit(text[4]) ||
      !is_digit(text[6]) || !is_digit(text[7])) {
    return false;
  }
  if (at > 0 && is_digit(text[-1])) return false;
  // Keeps 05/12/1994 from being read as 05/12/19; find_other_date_form takes that one as a
  // four-digit year.
  if (at + 8 < header.size() && is_digit(text[8])) return false;
  const int month = two_digits(header, at);
  const int day = two_digits(header, at + 3);
  if (!valid_month_day(month, day)) return false;
  date = LogDate{static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day),
                 static_cast<std::uint8_t>(two_digits(header, at + 6))};
  return true;
}

}  // namespace

std::size_t find_log_date_at(std::string_view header, LogDate& date) {
  // From the end, where the log writes it.
  for (std::size_t end = header.size(); end >= 8; --end) {
    if (log_date_at(header, end - 8, date)) return end - 8;
  }
  return header.size();
}

bool find_log_date(std::string_view header, LogDate& date) {
  // A date starts at least eight characters before the end, so the header's size can only mean
  // none.
  return find_log_date_at(header, date) < header.size();
}

bool find_other_date_form(std::string_view header, OtherDateForm& form, std::string_view& text) {
  // Eight characters from `at` are certain here; the ten-character forms check their own length
  // before reading further.
  for (std::size_t at = 0; at + 8 <= header.size(); ++at) {
    const char first = header[at + 4];
    // YYYY-MM-DD, and MM-DD-YYYY.
    if (at + 10 <= header.size() && is_run_separator(first) && header[at + 7] == first &&
        digits_at(header, at, 10, {0, 1, 2, 3, 5, 6, 8, 9}) &&
        valid_month_day(two_digits(header, at + 5), two_digits(header, at + 8))) {
      form = OtherDateForm::kFourDigitYear;
      text = header.substr(at, 10);
      return true;
    }
    const char second = header[at + 2];
    if (at + 10 <= header.size() && is_run_separator(second) && header[at + 5] == second &&
        digits_at(header, at, 10, {0, 1, 3, 4, 6, 7, 8, 9}) &&
        valid_month_day(two_digits(header, at), two_digits(header, at + 3))) {
      form = OtherDateForm::kFourDigitYear;
      text = header.substr(at, 10);
      return true;
    }
    if (!digits_at(header, at, 8, {0, 1, 3, 4, 6, 7})) continue;
    const char a = header[at + 2];
    const char b = header[at + 5];
    // A time such as 14:02:33 is no date.
    if (a == ':' || b == ':' || is_digit(a) || is_digit(b)) continue;
    const int left = two_digits(header, at);
    const int middle = two_digits(header, at + 3);
    if (is_run_separator(a) && a == b) {
      // The usual shape with the day first: only a day above 12 tells.
      if (left > 12 && valid_month_day(middle, left)) {
        form = OtherDateForm::kDayFirst;
        text = header.substr(at, 8);
        return true;
      }
      continue;
    }
    // Reached when the separators differ or are not the usual ones: 05 12 94 and 25 12 94 both
    // pass, as either order will do.
    if (valid_month_day(left, middle) || valid_month_day(middle, left)) {
      form = OtherDateForm::kOtherSeparator;
      text = header.substr(at, 8);
      return true;
    }
  }
  return false;
}

void TagCounts::add(std::string_view tag) {
  const bool too_long = tag.size() > kTagBytes;
  tag = tag.substr(0, kTagBytes);
  for (std::size_t i = 0; i < count; ++i) {
    // Comparing the cut mark too keeps a tag of exactly 80 bytes apart from a longer one with the
    // same start. Two longer tags that agree in their first 80 bytes count as one.
    if (tags[i].found() == tag && tags[i].cut == too_long) {
      ++tags[i].calls;
      return;
    }
  }
  // Checked after the search, so tags already held go on being counted when the table is full.
  if (count == kTagsAtMost) {
    ++others;
    return;
  }
  Tag& added = tags[count++];
  std::memcpy(added.text.data(), tag.data(), tag.size());
  added.size = static_cast<std::uint8_t>(tag.size());
  added.cut = too_long;
  added.calls = 1;
}

LogSurvey::LogSurvey(SurveyedSource& bytes)
    : bytes_(bytes),
      per_date_(std::make_unique<std::array<std::uint32_t, kDateSlots>>()),
      name_(std::make_unique<CallRecord>()) {
  per_date_->fill(0);
}

std::size_t LogSurvey::slot(const LogDate& date) {
  // Oldest first: 1980 to 2079 as the two digits stand for them.
  const std::size_t years_from_1980 = date.year >= 80 ? date.year - 80u : date.year + 20u;
  // 03/15/94 is year 14, month 2, day 14 from zero: (14 * 12 + 2) * 31 + 14 = 5284. Month and day
  // must be at least 1, or the unsigned subtraction wraps; newest_dates undoes this sum and must
  // change with it.
  return (years_from_1980 * 12 + (date.month - 1u)) * 31 + (date.day - 1u);
}

void LogSurvey::call_header(std::string_view header, HeaderVerdict verdict) {
  if (verdict == HeaderVerdict::kNoCall) return;
  ++calls;
  // The usual call of another day tells its date and nothing else.
  if (verdict == HeaderVerdict::kOtherDay && !hidden_names_left() && same_date_as_last(header)) {
    return;
  }
  survey_call_header(header, verdict);
}

void LogSurvey::survey_call_header(std::string_view header, HeaderVerdict verdict) {
  if (hidden_names_left()) look_for_hidden_name(header);
  if (!same_date_as_last(header)) count_date(header, verdict);
  if (verdict == HeaderVerdict::kToday) start_listed_day_call(header);
}

bool LogSurvey::same_date_as_last(std::string_view header) {
  // Most headers end with the date of the header before, its separators aside: the same six
  // digits in the last eight bytes, two equal separators between them and no digit before them
  // are that date.
  if (header.size() < 9 || last_date_slot_ == kDateSlots) return false;
  // The size check asks for nine bytes, not eight, because text[-1] is read below.
  const char* text = header.data() + header.size() - 8;
  std::uint64_t eight;
  std::memcpy(&eight, text, sizeof eight);
  // The mask blanks bytes 2 and 5, so 05/12/94 matches a remembered 05-12-94. The remembered
  // digits come from a date log_date_at accepted, so equality also proves these are digits and a
  // valid date.
  if ((eight & kDateDigits) != last_date_digits_ || text[5] != text[2] ||
      !is_run_separator(text[2]) || is_digit(text[-1])) {
    return false;
  }
  add_call_on((*per_date_)[last_date_slot_]);
  return true;
}

void LogSurvey::count_date(std::string_view header, HeaderVerdict verdict) {
  LogDate date;
  const std::size_t at = find_log_date_at(header, date);
  if (at < header.size()) {
    const std::size_t date_slot = slot(date);
    add_call_on((*per_date_)[date_slot]);
    // Only a date that ends its header is remembered, since same_date_as_last looks at the last
    // eight bytes. A date further in leaves the remembered one in force, digits and slot together.
    if (at + 8 == header.size()) {
      std::uint64_t eight;
      std::memcpy(&eight, header.data() + at, sizeof eight);
      last_date_digits_ = eight & kDateDigits;
      last_date_slot_ = date_slot;
    }
    return;
  }
  // Other date forms are looked for only in calls judged to be of another day.
  if (verdict != HeaderVerdict::kOtherDay) return;
  OtherDateForm form;
  std::string_view text;
  if (!find_other_date_form(header, form, text)) return;
  // The first three are kept as examples, while the count goes on past them.
  if (other_date_forms.count < kExamplesAtMost) {
    LineExample& example = other_date_forms.first[static_cast<std::size_t>(other_date_forms.count)];
    example.line = bytes_.line_of(header.data());
    example.size = static_cast<std::uint8_t>(std::min(text.size(), example.text.size()));
    std::memcpy(example.text.data(), text.data(), example.size);
    example.form = form;
  }
  ++other_date_forms.count;
}

void LogSurvey::look_for_hidden_name(std::string_view header) {
  call_header::copy_caller_name(header, *name_);
  const std::size_t index = hidden_names->index_of(name_->caller_name);
  // Each name counts once however many calls bear it, so hidden_names_found_ reaches size() just
  // when every name is found and the lookups can stop.
  if (index < hidden_names->size() && !hidden_name_found[index]) {
    hidden_name_found[index] = true;
    ++hidden_names_found_;
  }
}

void LogSurvey::start_listed_day_call(std::string_view header) {
  const std::string_view tag = call_header::call_tag(call_header::body_of(header));
  // The buffer holds one byte more than a kept tag, so TagCounts::add can still tell a long one: a
  // tag of 100 bytes is copied as 81, then cut to 80 and marked as cut.
  call_tag_size_ = std::min(tag.size(), call_tag_.size());
  std::memcpy(call_tag_.data(), tag.data(), call_tag_size_);
  ++listed_day_calls;
  call_line_ = bytes_.line_of(header.data());
  // Cleared for each call, or a separator met in an earlier one would be charged to this one.
  call_took_in_next_ = false;
}

void LogSurvey::call_line(std::string_view line) {
  // A separator among a call's own lines means the call ran on into the next; call_complete
  // reports it if the call is listed.
  if (holds(line, log_lines::kSeparator)) call_took_in_next_ = true;
}

void LogSurvey::call_left_out(LeftOut reason) {
  ++left_out[static_cast<std::size_t>(reason)];
  if (reason == LeftOut::kTagFilter) {
    tags_left_out.add(std::string_view(call_tag_.data(), call_tag_size_));
  }
}

// Uses the tag and line saved by start_listed_day_call, so that must have run for this same call.
void LogSurvey::call_complete(const CallRecord&) {
  ++listed;
  tags_listed.add(std::string_view(call_tag_.data(), call_tag_size_));
  if (!call_took_in_next_) return;
  if (without_sign_off.count < kExamplesAtMost) {
    without_sign_off.first[static_cast<std::size_t>(without_sign_off.count)].line = call_line_;
  }
  ++without_sign_off.count;
}

std::size_t LogSurvey::newest_dates(std::array<LogDate, kNewestDates>& dates,
                                    std::array<std::uint64_t, kNewestDates>& counts) const {
  std::size_t found = 0;
  // `at` is one above the slot it reads, so the unsigned counter can stop at 0 without wrapping.
  for (std::size_t at = kDateSlots; at > 0 && found < kNewestDates; --at) {
    const std::uint32_t count = (*per_date_)[at - 1];
    if (count == 0) continue;
    // Slot 5284 gives day 14, month 170 % 12 = 2 and year 170 / 12 = 14 from zero, which is
    // 03/15/94. Entries past the returned count are left as they were.
    const std::size_t day = (at - 1) % 31;
    const std::size_t month = (at - 1) / 31 % 12;
    const std::size_t years = (at - 1) / 31 / 12;
    dates[found] = LogDate{static_cast<std::uint8_t>(month + 1), static_cast<std::uint8_t>(day + 1),
                           static_cast<std::uint8_t>((years + 80) % 100)};
    counts[found] = count;
    ++found;
  }
  return found;
}

void survey_log(SurveyedLog& log, const TodayDate& today, const CallFilter& filter) {
  // Only the pointer is kept, so the names must outlive the scan.
  log.calls.hidden_names = filter.hidden_names;
  TextReader reader(log.bytes);
  auto call = std::make_unique<CallRecord>();
  DayTotals totals;
  // log.calls is passed twice, as the observer of the calls and as their survey.
  scan_activity_log(reader, today, filter, *call, totals, log.calls, &log.calls, log.bytes.set());
  if (log.bytes.ctrl_z) log.bytes.drain();
}

}  // namespace kestrum
