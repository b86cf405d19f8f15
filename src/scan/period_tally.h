// What a period bulletin counts: each day's totals, the calls by hour, and the regulars, in
// memory of a fixed size whatever the log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "scan/call_record.h"
#include "scan/hidden_names.h"
#include "scan/period_days.h"

namespace kestrum {

// The period's totals: the days' totals added up, wide enough for a year of a busy board.
struct PeriodTotals {
  std::int32_t calls = 0;
  std::int32_t minutes = 0;
  std::int32_t new_users = 0;
  std::int32_t bulletins = 0;
  std::int32_t questionnaires = 0;
  std::int32_t newsletters = 0;
  std::int32_t uploads = 0;
  std::int32_t downloads = 0;
  std::int32_t mail_calls = 0;
  std::int32_t messages = 0;
  std::int32_t carrier_drops = 0;
};

PeriodTotals sum_of(std::span<const DayTotals> days);

// One caller of the period: one name, trailing blanks cut and ASCII letter case ignored, as
// --hide matches names; shown as it was first written.
struct RegularCaller {
  FoldedName folded{};
  char name[sizeof(CallRecord::caller_name)] = {};
  std::int32_t calls = 0;
  std::int32_t minutes = 0;
  std::int32_t messages = 0;
  std::int32_t uploads = 0;
  std::int32_t downloads = 0;
  std::int16_t last_day = 0;  // index in the period
};

// The callers of the period in a table of fixed size. A call of a caller the full table cannot
// take is counted apart, and the regulars are drawn from the callers held.
class Regulars {
 public:
  static constexpr std::size_t kCapacity = 4096;
  static constexpr std::size_t kShown = 10;

  void add(const CallRecord& call, std::size_t day);

  std::size_t size() const { return count_; }
  const RegularCaller& caller(std::size_t index) const { return callers_[index]; }
  // Calls of callers that found the table full.
  std::int32_t calls_not_counted() const { return calls_not_counted_; }
  // The most calls first; the same calls, the most minutes; then by name (the folded form).
  // Fills `top` with up to kShown indices and gives how many.
  std::size_t top(std::array<std::uint16_t, kShown>& top) const;

 private:
  // Twice the callers: a slot search stops soon.
  static constexpr std::size_t kSlots = 2 * kCapacity;
  static constexpr std::uint16_t kEmpty = 0xffff;

  std::array<RegularCaller, kCapacity> callers_{};
  std::array<std::uint16_t, kSlots> slots_ = make_empty_slots();
  std::size_t count_ = 0;
  std::int32_t calls_not_counted_ = 0;

  static constexpr std::array<std::uint16_t, kSlots> make_empty_slots() {
    std::array<std::uint16_t, kSlots> slots{};
    slots.fill(kEmpty);
    return slots;
  }
};

// Everything a period run counts. Each day's totals are added by the scan as a day run adds
// its own; each complete call then comes to add_call.
struct PeriodTally {
  std::array<DayTotals, PeriodDays::kMostDays> days{};
  std::array<std::int32_t, 24> hours{};  // calls by the hour of their logon
  Regulars regulars;

  void add_call(const CallRecord& call, std::size_t day);
};

// Saturating sum for the wide figures of the period.
std::int32_t saturating_add32(std::int32_t value, std::int32_t increment);

}  // namespace kestrum
