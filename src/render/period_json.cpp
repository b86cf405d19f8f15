// The JSON of a period run, beside the day's form (render/day_json.cpp) under the same version:
// a reader tells the two apart by "kind", which only the period's form has.
#include <array>
#include <span>

#include "io/fixed_text.h"
#include "render/day_json.h"
#include "render/day_summary.h"
#include "render/row_cells.h"

namespace kestrum {
namespace {

// The period's totals by the keys of the day's totals, in their order.
struct PeriodTotal {
  std::string_view key;
  // A pointer to a member, so the one loop in write_period can read whichever total the row names.
  std::int32_t PeriodTotals::*count;
};
constexpr std::array<PeriodTotal, 11> kPeriodTotals = {{
    {"calls", &PeriodTotals::calls},
    {"new_users", &PeriodTotals::new_users},
    {"carrier_drops", &PeriodTotals::carrier_drops},
    {"minutes", &PeriodTotals::minutes},
    {"messages", &PeriodTotals::messages},
    {"uploads", &PeriodTotals::uploads},
    {"downloads", &PeriodTotals::downloads},
    {"bulletins", &PeriodTotals::bulletins},
    {"questionnaires", &PeriodTotals::questionnaires},
    {"newsletters", &PeriodTotals::newsletters},
    {"mail_calls", &PeriodTotals::mail_calls},
}};

// One running index goes through the day's labelled totals and then its column totals, so a
// changed key or order makes this false. A key too many on the day's side would index past the end
// of kPeriodTotals, which a constant expression can't do, so the build stops there; one too few
// fails the size comparison at the end.
constexpr bool same_keys_as_the_days() {
  std::size_t i = 0;
  for (const LabelledTotal& t : kLabelledTotals) {
    if (kPeriodTotals[i++].key != t.key) return false;
  }
  for (const ColumnTotal& t : kColumnTotals) {
    if (kPeriodTotals[i++].key != t.key) return false;
  }
  return i == kPeriodTotals.size();
}
static_assert(same_keys_as_the_days(), "a period's totals have the keys of the day's");

std::string_view kind_word(PeriodDays::Kind kind) {
  switch (kind) {
    case PeriodDays::Kind::kWeek:
      return "week";
    case PeriodDays::Kind::kMonth:
      return "month";
    case PeriodDays::Kind::kDays:
      break;
  }
  return "days";
}

}  // namespace

void DayJson::write_period(const BulletinTitles& titles, const PeriodDays& period,
                           const PeriodTally& tally, std::string_view operator_name) {
  // Serves both the single days and the whole period, so the two objects can't differ in keys or
  // order.
  auto totals_object = [&](const PeriodTotals& totals) {
    put('{');
    for (std::size_t i = 0; i < kPeriodTotals.size(); ++i) {
      if (i > 0) put(", ");
      put_key(kPeriodTotals[i].key);
      put_number(totals.*kPeriodTotals[i].count);
    }
    put('}');
  };
  put("{\n  ");
  put_key("version");
  put_number(kDayJsonVersion);
  put(",\n  ");
  put_key("kind");
  put_string(kind_word(period.kind));
  put(",\n  ");
  put_key("first_day");
  put_date(period.first);
  put(",\n  ");
  put_key("last_day");
  put_date(period.last());
  put(",\n  ");
  put_titles(titles);

  put_key("days");
  put('[');
  // The tally's array can be longer than the period, so the span is cut to the period's count,
  // which must not exceed the array's size.
  const auto days = std::span(tally.days).first(static_cast<std::size_t>(period.count));
  for (std::size_t i = 0; i < days.size(); ++i) {
    put(i == 0 ? "\n    {" : ",\n    {");
    put_key("date");
    put_date(period.day(i));
    put(", ");
    put_key("totals");
    // A span of one day goes through the same sum as the period, which gives the day's figures as
    // PeriodTotals.
    totals_object(sum_of(days.subspan(i, 1)));
    put('}');
  }
  put("\n  ],\n  ");

  put_key("hours");
  put('[');
  for (std::size_t hour = 0; hour < tally.hours.size(); ++hour) {
    if (hour > 0) put(", ");
    put_number(tally.hours[hour]);
  }
  put("],\n  ");

  put_key("regulars");
  put('[');
  std::array<std::uint16_t, Regulars::kShown> top{};
  // Entries of top from shown on are not results and aren't read below.
  const std::size_t shown = tally.regulars.top(top);
  for (std::size_t i = 0; i < shown; ++i) {
    const RegularCaller& caller = tally.regulars.caller(top[i]);
    put(i == 0 ? "\n    {" : ",\n    {");
    std::string_view name(caller.name, sizeof caller.name - 1);
    // Tested on the padded field, before the blanks at its end are trimmed for output. An empty
    // operator name marks nobody.
    const bool operators = !operator_name.empty() && holds(name, operator_name);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    put_key("name");
    put_string(name);
    const std::array<std::pair<std::string_view, std::int32_t>, 5> figures = {{
        {"calls", caller.calls},
        {"minutes", caller.minutes},
        {"messages", caller.messages},
        {"uploads", caller.uploads},
        {"downloads", caller.downloads},
    }};
    for (const auto& [key, value] : figures) {
      put(", ");
      put_key(key);
      put_number(value);
    }
    put(", ");
    put_key("last_day");
    // last_day counts from the period's first day, so 1 in a period that starts on 4 March is 5
    // March.
    put_date(period.day(static_cast<std::size_t>(caller.last_day)));
    put(", ");
    put_key("operator");
    put_bool(operators);
    put('}');
  }
  // With nobody listed the bracket closes right after it opened, as []; otherwise it goes on a
  // line of its own.
  put(shown == 0 ? "],\n  " : "\n  ],\n  ");
  put_key("regulars_not_counted");
  put_number(tally.regulars.calls_not_counted());
  put(",\n  ");
  put_key("totals");
  totals_object(sum_of(days));
  put("\n}\n");
}

}  // namespace kestrum
