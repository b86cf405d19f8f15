/*
 * Adds up a period in memory that does not grow with the log. Each ended call comes to add_call,
 * which counts it under its hour and passes it to the regulars, a hash table whose slots hold
 * indices into an array of callers in the order they were first seen. The day totals are only read
 * here, by sum_of. Every count goes through saturating_add32, so a figure stops at the 32-bit
 * limit instead of overflowing.
 */
#include "scan/period_tally.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kestrum {
namespace {

// FNV-1a over the folded name.
std::size_t slot_of(const FoldedName& name, std::size_t slots) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // Plain char is signed on some targets; without the cast a byte above 127 would be
    // sign-extended and hash differently there.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // The mask stands for a remainder only when `slots` is a power of two: 8192 slots keep the low
  // 13 bits.
  return hash & (slots - 1);
}

// Before `b` in the regulars: more calls, then more minutes, then the name; bytes compare
// unsigned on every target.
bool ranks_before(const RegularCaller& a, const RegularCaller& b) {
  if (a.calls != b.calls) return a.calls > b.calls;
  if (a.minutes != b.minutes) return a.minutes > b.minutes;
  return std::memcmp(a.folded.data(), b.folded.data(), a.folded.size()) < 0;
}

}  // namespace

std::int32_t saturating_add32(std::int32_t value, std::int32_t increment) {
  // The sum is made in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 is then
  // cut back to 2147483647.
  const std::int64_t sum = std::int64_t{value} + increment;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Adds the days as they stand, so what two days' scans both took in counts twice. No days give all
// zeros. A new field of PeriodTotals stays 0 until it has its line here.
PeriodTotals sum_of(std::span<const DayTotals> days) {
  PeriodTotals sum;
  for (const DayTotals& day : days) {
    sum.calls = saturating_add32(sum.calls, day.calls);
    sum.minutes = saturating_add32(sum.minutes, day.minutes);
    sum.new_users = saturating_add32(sum.new_users, day.new_users);
    sum.bulletins = saturating_add32(sum.bulletins, day.bulletins);
    sum.questionnaires = saturating_add32(sum.questionnaires, day.questionnaires);
    sum.newsletters = saturating_add32(sum.newsletters, day.newsletters);
    sum.uploads = saturating_add32(sum.uploads, day.uploads);
    sum.downloads = saturating_add32(sum.downloads, day.downloads);
    sum.mail_calls = saturating_add32(sum.mail_calls, day.mail_calls);
    sum.messages = saturating_add32(sum.messages, day.messages);
    sum.carrier_drops = saturating_add32(sum.carrier_drops, day.carrier_drops);
  }
  return sum;
}

void Regulars::add(const CallRecord& call, std::size_t day) {
  // The power of two makes the masks right, and having more slots than callers leaves one empty
  // slot at least, which ends the search below.
  static_assert((kSlots & (kSlots - 1)) == 0 && kSlots > kCapacity);
  const FoldedName folded = fold_caller_name(call.caller_name);
  std::size_t slot = slot_of(folded, kSlots);
  // The test for kEmpty has to come first, since 0xffff is no index into callers_. No slot is ever
  // emptied, so an empty one proves that the name is not held.
  while (slots_[slot] != kEmpty && callers_[slots_[slot]].folded != folded) {
    slot = (slot + 1) & (kSlots - 1);
  }
  if (slots_[slot] == kEmpty) {
    // Looked at only after the search, so a full table still counts the callers it holds.
    if (count_ == kCapacity) {
      calls_not_counted_ = saturating_add32(calls_not_counted_, 1);
      return;
    }
    slots_[slot] = static_cast<std::uint16_t>(count_);
    RegularCaller& fresh = callers_[count_++];
    fresh.folded = folded;
    std::memcpy(fresh.name, call.caller_name, sizeof fresh.name);
  }
  RegularCaller& caller = callers_[slots_[slot]];
  caller.calls = saturating_add32(caller.calls, 1);
  caller.minutes = saturating_add32(caller.minutes, call.minutes_online);
  caller.messages = saturating_add32(caller.messages, call.messages);
  caller.uploads = saturating_add32(caller.uploads, call.uploads);
  caller.downloads = saturating_add32(caller.downloads, call.downloads);
  // Calls come in the order they end, which need not be the order of their days.
  caller.last_day = std::max(caller.last_day, static_cast<std::int16_t>(day));
}

std::size_t Regulars::top(std::array<std::uint16_t, kShown>& top) const {
  // One pass, the list kept in order: ten places, whatever the number of callers.
  std::size_t shown = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    const RegularCaller& candidate = callers_[i];
    // Climbs from the end of the list past each caller that this one outranks.
    std::size_t at = shown;
    while (at > 0 && ranks_before(candidate, callers_[top[at - 1]])) --at;
    // Reached only with a full list whose last caller still ranks before this one.
    if (at >= kShown) continue;
    // With 4 shown, place 4 is opened; with 10, the shift starts at place 9 and the last caller
    // drops out.
    const std::size_t last = std::min(shown, kShown - 1);
    for (std::size_t j = last; j > at; --j) top[j] = top[j - 1];
    top[at] = static_cast<std::uint16_t>(i);
    shown = std::min(shown + 1, kShown);
  }
  // Places from `shown` on are left as the caller passed them.
  return shown;
}

void PeriodTally::add_call(const CallRecord& call, std::size_t day) {
  // The logon hour passed the scan's bound of 24, and may be negative: the chart's ends take
  // what lies beyond them.
  const std::size_t hour = static_cast<std::size_t>(std::clamp<int>(call.logon_hour, 0, 23));
  hours[hour] = saturating_add32(hours[hour], 1);
  regulars.add(call, day);
}

}  // namespace kestrum
