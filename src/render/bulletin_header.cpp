/*
 * Writes the block that opens both bulletins and spells out the day's date for it.
 * write_bulletin_header sends its lines from the top frame down to the rule under the headings, so
 * the order of its calls is the order on the page. date_text joins table entries, cut back to
 * their words, in a buffer that its caller owns, and returns a view into that buffer.
 */
#include "render/bulletin_header.h"

#include <algorithm>
#include <cstring>

#include "render/grid_lines.h"
#include "render/number_format.h"
#include "render/twin_line.h"

namespace kestrum {
namespace {

template <std::size_t kEntries>
constexpr bool entries_have_width(const std::array<std::string_view, kEntries>& table,
                                  std::size_t width) {
  return std::all_of(table.begin(), table.end(),
                     [width](std::string_view entry) { return entry.size() == width; });
}
static_assert(entries_have_width(kWeekdayNames, kWeekdayWidth));
static_assert(entries_have_width(kDayOrdinals, kOrdinalWidth));
static_assert(entries_have_width(kMonthNames, kMonthWidth));

constexpr std::string_view kDatePrefix = "Caller Activity for ";

// Appends to a NUL-terminated text in the work buffer, never past its last byte.
class WorkText {
 public:
  explicit WorkText(DateBuffer& work) : work_(work) { work_[0] = '\0'; }

  void append(std::string_view bytes) {
    // One of the 80 bytes is kept for the NUL: with 50 characters in place at most 29 more are
    // taken, and the rest is dropped.
    const std::size_t count = std::min(bytes.size(), sizeof(DateBuffer) - 1 - size_);
    std::copy_n(bytes.begin(), count, work_ + size_);
    size_ += count;
    work_[size_] = '\0';
  }

  std::string_view view() const { return std::string_view(work_, size_); }

 private:
  DateBuffer& work_;
  std::size_t size_ = 0;
};

}  // namespace

std::string_view date_text(const TodayDate& today, DateBuffer& work) {
  // compute_today keeps every field in range; clamping again keeps the lookups in their tables.
  const std::size_t weekday = std::min<std::size_t>(today.weekday, kWeekdayNames.size() - 1);
  // Day and month count from 1, so a 0 becomes 1 and the index day - 1 cannot wrap below zero.
  const std::size_t day = std::clamp<std::size_t>(today.day, 1, kDayOrdinals.size());
  const std::size_t month = std::clamp<std::size_t>(today.month, 1, kMonthNames.size());

  WorkText text(work);
  text.append(kDatePrefix);
  text.append(table_word(kWeekdayNames[weekday]));
  text.append(" ");
  text.append(table_word(kDayOrdinals[day - 1]));
  text.append(" ");
  text.append(table_word(kMonthNames[month - 1]));
  text.append(" ");
  // The Decimal is a temporary that lasts to the end of this statement; append copies its
  // characters before then.
  text.append(Decimal(today.year, DecimalFormat{0, 1}).view());
  return text.view();
}

void write_bulletin_header(BulletinPair& bulletins, const BulletinTitles& titles,
                           const TodayDate& today) {
  write_top_frame(bulletins);
  write_centred_line(bulletins, titles.first, Colour::CYAN, Colour::RED);
  write_centred_line(bulletins, titles.second, Colour::GREEN, Colour::RED);
  // The view from date_text points into work, which must outlive the line written from it.
  DateBuffer work;
  write_centred_line(bulletins, date_text(today, work), Colour::YELLOW, Colour::RED);
  write_centred_line(bulletins, kBanner, Colour::YELLOW, Colour::RED);
  draw_grid_rule(bulletins, Glyph::left_tee, uniform_junctions(Glyph::down_tee), Glyph::right_tee);
  write_heading_row(bulletins, kColumnGrid);
  draw_grid_rule(bulletins, Glyph::left_tee, uniform_junctions(Glyph::cross), Glyph::right_tee);
}

}  // namespace kestrum
