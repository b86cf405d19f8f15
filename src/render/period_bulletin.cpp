#include "render/period_bulletin.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "io/fixed_text.h"
#include "render/grid_lines.h"
#include "render/number_format.h"
#include "render/twin_line.h"

namespace kestrum {
namespace {

// Which of the columns 0 to 75 hold a bar of a grid: the frame at 1 and 75 and one between
// every two of its columns.
using Boundaries = std::array<bool, kLastColumn + 1>;

template <std::size_t kColumns>
constexpr Boundaries boundaries_of(const std::array<PeriodColumn, kColumns>& columns) {
  Boundaries at{};
  std::int16_t column = 1;
  at[1] = true;
  for (const PeriodColumn& c : columns) {
    column = static_cast<std::int16_t>(column + c.width + 1);
    if (column <= kLastColumn) at[static_cast<std::size_t>(column)] = true;
  }
  return at;
}

template <std::size_t kColumns>
constexpr bool fills_the_line(const std::array<PeriodColumn, kColumns>& columns) {
  int width = 1;
  for (const PeriodColumn& c : columns) {
    if (static_cast<int>(c.label.size()) != c.width) return false;
    width += c.width + 1;
  }
  return width == kLastColumn;
}
static_assert(fills_the_line(kDayColumns) && fills_the_line(kRegularColumns));

constexpr Boundaries kDayGrid = boundaries_of(kDayColumns);
constexpr Boundaries kRegularGrid = boundaries_of(kRegularColumns);
constexpr Boundaries kNoGrid = {};

// CP437 blocks for the bar chart: a full cell and its lower half.
constexpr char kFullBlock = '\xdb';
constexpr char kLowerHalfBlock = '\xdc';
constexpr int kChartLines = 6;
constexpr std::int16_t kChartScaleColumn = 11;  // five digits, then the axis
constexpr std::int16_t kChartFirstHour = 17;    // each hour two columns: its bar and a gap

constexpr std::string_view kChartTitle = "Calls by hour of logon";
constexpr std::string_view kTotalLabel = "Total     ";

// Appends to a text in the work buffer, never past its last byte.
class WorkText {
 public:
  explicit WorkText(DateBuffer& work) : work_(work) { work_[0] = '\0'; }
  void append(std::string_view bytes) {
    for (const char c : bytes) {
      if (size_ == sizeof(DateBuffer) - 1) break;
      work_[size_++] = c;
    }
    work_[size_] = '\0';
  }
  void append(std::int32_t value) {
    const Decimal number(value, DecimalFormat{0, 1});
    append(number.view());
  }
  std::string_view view() const { return std::string_view(work_, size_); }
  void clear() {
    size_ = 0;
    work_[0] = '\0';
  }

 private:
  DateBuffer& work_;
  std::size_t size_ = 0;
};

// "123 calls of callers past the first 4096 not counted here"
std::string_view not_counted_text(std::int32_t calls, DateBuffer& work) {
  WorkText text(work);
  text.append(calls);
  text.append(" calls of callers past the first ");
  text.append(static_cast<std::int32_t>(Regulars::kCapacity));
  text.append(" not counted here");
  return text.view();
}

// A rule between two parts of the bulletin: a cross where a bar runs on above and below, an
// up tee where only the part above has one, a down tee where only the part below has one.
void draw_rule_between(BulletinPair& bulletins, const Boundaries& above, const Boundaries& below) {
  TwinLine line;
  line.both(Glyph::left_tee);
  for (std::size_t column = kFirstInterior; column < kLastColumn; ++column) {
    if (above[column] && below[column]) {
      line.both(Glyph::cross);
    } else if (above[column]) {
      line.both(Glyph::up_tee);
    } else if (below[column]) {
      line.both(Glyph::down_tee);
    } else {
      line.both(Glyph::rule);
    }
  }
  line.both(Glyph::right_tee);
  line.end_line();
  line.write(bulletins);
}

// A number in a cell of `width`, right-aligned; one that does not fit shows the most the cell
// holds, so that the grid keeps its columns.
void put_figure(TwinLine& line, std::int32_t value, std::int16_t width) {
  const std::int32_t most = cell_most(width);
  const std::int32_t least = -(most / 10);
  const std::int32_t shown = std::clamp(value, least, most);
  line.both(shown, DecimalFormat{static_cast<std::uint8_t>(width), 1});
}

// A day's row: its figures in CYAN, as the caller rows have theirs; a day without calls shows
// its 0 calls and nothing else.
void write_day_row(BulletinPair& bulletins, const CalendarDate& date, const DayTotals& day) {
  DateBuffer work;
  TwinLine line;
  line.both(Glyph::bar);
  line.ansi(Colour::CYAN);
  line.both(short_day_text(date, false, work));
  line.ansi(Colour::RED);
  line.both(Glyph::bar);
  const std::array<std::int32_t, 11> figures =
      row_figures(sum_of(std::span<const DayTotals>(&day, 1)));
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const std::int16_t width = kDayColumns[i + 1].width;
    if (day.calls == 0 && i > 0) {
      line.run(Glyph::blank, 0, width);
    } else {
      line.ansi(Colour::CYAN);
      put_figure(line, figures[i], width);
      line.ansi(Colour::RED);
    }
    line.both(Glyph::bar);
  }
  line.end_line();
  line.write(bulletins);
}

// The period's totals: the label in CYAN, the numbers in GREEN, as the day's totals row.
void write_totals_row(BulletinPair& bulletins, const PeriodTotals& totals) {
  draw_rule_between(bulletins, kDayGrid, kDayGrid);
  TwinLine line;
  line.both(Glyph::bar);
  line.ansi(Colour::CYAN);
  line.both(kTotalLabel);
  line.ansi(Colour::RED);
  line.both(Glyph::bar);
  const std::array<std::int32_t, 11> figures = row_figures(totals);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    line.ansi(Colour::GREEN);
    put_figure(line, figures[i], kDayColumns[i + 1].width);
    line.ansi(Colour::RED);
    line.both(Glyph::bar);
  }
  line.end_line();
  line.write(bulletins);
}

// How many half lines of the chart `count` fills, of 2 * kChartLines for the busiest hour; an
// hour with any call shows at least a half.
int half_lines(std::int32_t count, std::int32_t busiest) {
  if (count <= 0 || busiest <= 0) return 0;
  const std::int64_t halves = (std::int64_t{count} * 2 * kChartLines + busiest / 2) / busiest;
  return static_cast<int>(std::clamp<std::int64_t>(halves, 1, std::int64_t{2} * kChartLines));
}

// The bar chart: six lines of bars, the busiest hour's count beside the top line and an axis
// before them, and a line of hours under them; scale in CYAN, bars in YELLOW, hours in GREEN.
void write_hour_chart(BulletinPair& bulletins, const std::array<std::int32_t, 24>& hours) {
  write_centred_line(bulletins, kChartTitle, Colour::YELLOW, Colour::RED);
  const std::int32_t busiest = *std::max_element(hours.begin(), hours.end());
  const auto hour_end = static_cast<std::int16_t>(kChartFirstHour + 2 * hours.size());
  for (int level = kChartLines; level >= 1; --level) {
    TwinLine line;
    line.both(Glyph::bar);
    line.ansi(Colour::CYAN);
    line.run(Glyph::blank, kFirstInterior, kChartScaleColumn);
    if (level == kChartLines) {
      put_figure(line, busiest, 5);
    } else {
      line.run(Glyph::blank, 0, 5);
    }
    line.ansi(Colour::RED);
    line.both(Glyph::bar);
    line.ansi(Colour::YELLOW);
    for (const std::int32_t count : hours) {
      const int halves = half_lines(count, busiest);
      const char cell = halves >= 2 * level       ? kFullBlock
                        : halves == 2 * level - 1 ? kLowerHalfBlock
                                                  : ' ';
      line.both(std::string_view(&cell, 1));
      line.both(" ");
    }
    line.run(Glyph::blank, hour_end, kLastColumn);
    line.ansi(Colour::RED);
    line.both(Glyph::bar);
    line.end_line();
    line.write(bulletins);
  }
  TwinLine axis;
  axis.both(Glyph::bar);
  axis.ansi(Colour::CYAN);
  axis.run(Glyph::blank, kFirstInterior, kChartScaleColumn);
  axis.run(Glyph::blank, kChartScaleColumn, kChartFirstHour);
  axis.ansi(Colour::GREEN);
  for (std::size_t hour = 0; hour < hours.size(); ++hour) {
    // Every third hour by its number, in the two columns of its bar and gap.
    if (hour % 3 == 0) {
      axis.both(Decimal(static_cast<std::int32_t>(hour), DecimalFormat{0, 1}).view());
      if (hour < 10) axis.both(" ");
    } else {
      axis.both("  ");
    }
  }
  axis.run(Glyph::blank, hour_end, kLastColumn);
  axis.ansi(Colour::RED);
  axis.both(Glyph::bar);
  axis.end_line();
  axis.write(bulletins);
}

void write_regular_row(BulletinPair& bulletins, const PeriodDays& period, std::size_t rank,
                       const RegularCaller& caller, std::string_view operator_name) {
  DateBuffer work;
  TwinLine line;
  line.both(Glyph::bar);
  line.ansi(Colour::CYAN);
  line.both(static_cast<std::int32_t>(rank), DecimalFormat{2, 1});
  line.both(".");
  line.ansi(Colour::RED);
  line.both(Glyph::bar);
  const std::string_view name(caller.name, sizeof caller.name - 1);
  line.ansi(!operator_name.empty() && holds(name, operator_name) ? Colour::WHITE : Colour::CYAN);
  line.both(name);
  line.ansi(Colour::RED);
  line.both(Glyph::bar);
  const std::array<std::int32_t, 5> figures = {caller.calls, caller.minutes, caller.messages,
                                               caller.uploads, caller.downloads};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    line.ansi(Colour::CYAN);
    put_figure(line, figures[i], kRegularColumns[i + 2].width);
    line.ansi(Colour::RED);
    line.both(Glyph::bar);
  }
  const std::string_view last =
      short_day_text(period.day(static_cast<std::size_t>(caller.last_day)), true, work);
  line.ansi(Colour::CYAN);
  line.both(last);
  line.run(Glyph::blank, static_cast<std::int16_t>(last.size()), kRegularColumns.back().width);
  line.ansi(Colour::RED);
  line.both(Glyph::bar);
  line.end_line();
  line.write(bulletins);
}

void write_regulars(BulletinPair& bulletins, const PeriodDays& period, const Regulars& regulars,
                    std::string_view operator_name) {
  draw_rule_between(bulletins, kNoGrid, kRegularGrid);
  write_heading_row(bulletins, kRegularColumns);
  draw_rule_between(bulletins, kRegularGrid, kRegularGrid);
  std::array<std::uint16_t, Regulars::kShown> top{};
  const std::size_t shown = regulars.top(top);
  for (std::size_t i = 0; i < shown; ++i) {
    write_regular_row(bulletins, period, i + 1, regulars.caller(top[i]), operator_name);
  }
  draw_rule_between(bulletins, kRegularGrid, kNoGrid);
  if (regulars.calls_not_counted() > 0) {
    // "123 calls of callers past the first 4096 are not among these"
    DateBuffer work;
    write_centred_line(bulletins, not_counted_text(regulars.calls_not_counted(), work),
                       Colour::MAGENTA, Colour::RED);
    draw_rule_between(bulletins, kNoGrid, kNoGrid);
  }
}

void write_footer(BulletinPair& bulletins) {
  TwinLine credit;
  credit.both(Glyph::bar);
  credit.ansi(Colour::BLUE);
  credit.both(kPeriodCredit);
  credit.run(Glyph::blank, static_cast<std::int16_t>(kFirstInterior + kPeriodCredit.size()),
             kLastColumn);
  credit.ansi(Colour::RED);
  credit.both(Glyph::bar);
  credit.end_line();
  credit.write(bulletins);

  write_bottom_border(bulletins);
}

std::string_view weekday_word(const CalendarDate& date) {
  return table_word(kWeekdayNames[static_cast<std::size_t>(std::clamp(date.weekday, 0, 6))]);
}
std::string_view ordinal_word(const CalendarDate& date) {
  return table_word(kDayOrdinals[static_cast<std::size_t>(std::clamp(date.day, 1, 31) - 1)]);
}
// With its comma, as kMonthNames has it, or without.
std::string_view month_word(const CalendarDate& date, bool comma) {
  std::string_view word =
      table_word(kMonthNames[static_cast<std::size_t>(std::clamp(date.month, 1, 12) - 1)]);
  if (!comma) word.remove_suffix(1);
  return word;
}

// "Monday 21st", "Monday 30th November", "Monday 29th December, 2025": as much as the end of
// the range does not say already.
void append_range_start(WorkText& text, const CalendarDate& first, const CalendarDate& last,
                        bool weekdays) {
  if (weekdays) {
    text.append(weekday_word(first));
    text.append(" ");
  }
  text.append(ordinal_word(first));
  if (first.year != last.year) {
    text.append(" ");
    text.append(month_word(first, true));
    text.append(" ");
    text.append(first.year);
  } else if (first.month != last.month) {
    text.append(" ");
    text.append(month_word(first, false));
  }
}

void append_day(WorkText& text, const CalendarDate& date, bool weekday) {
  if (weekday) {
    text.append(weekday_word(date));
    text.append(" ");
  }
  text.append(ordinal_word(date));
  text.append(" ");
  text.append(month_word(date, true));
  text.append(" ");
  text.append(date.year);
}

// The longest text write_centred_line places.
constexpr std::size_t kCentredTextLimit = 71;

}  // namespace

std::array<std::int32_t, 11> row_figures(const PeriodTotals& t) {
  return {t.calls,     t.new_users, t.carrier_drops,  t.minutes,     t.messages,  t.uploads,
          t.downloads, t.bulletins, t.questionnaires, t.newsletters, t.mail_calls};
}

std::string_view period_banner(PeriodDays::Kind kind) {
  switch (kind) {
    case PeriodDays::Kind::kWeek:
      return "KESTRUM 1.0 Weekly Caller Bulletin";
    case PeriodDays::Kind::kMonth:
      return "KESTRUM 1.0 Monthly Caller Bulletin";
    case PeriodDays::Kind::kDays:
      break;
  }
  return "KESTRUM 1.0 Caller Bulletin of Days";
}

std::string_view period_text(const PeriodDays& period, DateBuffer& work) {
  WorkText text(work);
  const CalendarDate first = period.first;
  const CalendarDate last = period.last();
  if (period.kind == PeriodDays::Kind::kMonth) {
    text.append("Caller Activity for ");
    text.append(month_word(first, true));
    text.append(" ");
    text.append(first.year);
    return text.view();
  }
  if (period.count == 1) {
    text.append("Caller Activity for ");
    append_day(text, first, true);
    return text.view();
  }
  // With the weekdays when they fit the line.
  for (const bool weekdays : {true, false}) {
    text.clear();
    if (period.kind == PeriodDays::Kind::kWeek) {
      text.append("The week of ");
    } else {
      text.append("The ");
      text.append(period.count);
      text.append(" days from ");
    }
    append_range_start(text, first, last, weekdays);
    text.append(" to ");
    append_day(text, last, weekdays);
    if (text.view().size() <= kCentredTextLimit) break;
  }
  return text.view();
}

std::string_view short_day_text(const CalendarDate& date, bool with_year, DateBuffer& work) {
  WorkText text(work);
  text.append(weekday_word(date).substr(0, 3));
  text.append(Decimal(date.day, DecimalFormat{3, 1}).view());
  text.append(" ");
  text.append(month_word(date, false).substr(0, 3));
  if (with_year) {
    text.append(" ");
    text.append(date.year);
  }
  return text.view();
}

void write_period_bulletin(BulletinPair& bulletins, const BulletinTitles& titles,
                           const PeriodDays& period, const PeriodTally& tally,
                           std::string_view operator_name) {
  write_top_frame(bulletins);
  write_centred_line(bulletins, titles.first, Colour::CYAN, Colour::RED);
  write_centred_line(bulletins, titles.second, Colour::GREEN, Colour::RED);
  DateBuffer work;
  write_centred_line(bulletins, period_text(period, work), Colour::YELLOW, Colour::RED);
  write_centred_line(bulletins, period_banner(period.kind), Colour::YELLOW, Colour::RED);
  draw_rule_between(bulletins, kNoGrid, kDayGrid);
  write_heading_row(bulletins, kDayColumns);
  draw_rule_between(bulletins, kDayGrid, kDayGrid);

  const auto days = std::span(tally.days).first(static_cast<std::size_t>(period.count));
  for (std::size_t i = 0; i < days.size(); ++i) write_day_row(bulletins, period.day(i), days[i]);
  const PeriodTotals totals = sum_of(days);
  write_totals_row(bulletins, totals);
  draw_rule_between(bulletins, kDayGrid, kNoGrid);

  if (totals.calls > 0) {
    write_hour_chart(bulletins, tally.hours);
    write_regulars(bulletins, period, tally.regulars, operator_name);
  } else {
    write_centred_line(bulletins, kNoCallersInPeriod, Colour::BLINK_MAGENTA, Colour::BRIGHT_RED);
    draw_rule_between(bulletins, kNoGrid, kNoGrid);
  }
  write_footer(bulletins);
}

}  // namespace kestrum
