// The listed day as JSON for web pages and scripts: the date, both titles, one object per
// listed call with every cell of its row, and the totals row, in UTF-8. Fed from the same
// records and the same descriptions of the row and the totals as the bulletins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "io/byte_stream.h"
#include "io/cp437.h"
#include "render/bulletin_header.h"
#include "scan/call_record.h"
#include "scan/period_days.h"
#include "scan/period_tally.h"
#include "scan/today_date.h"

namespace kestrum {

// The form's version: a reader checks it; fields are only ever added under the same number.
inline constexpr int kDayJsonVersion = 1;

// Written as the bulletins are: begun with the header, one call as each row goes out, finished
// with the totals. No allocation per call: one block, stored when full.
class DayJson {
 public:
  explicit DayJson(ByteSink& sink);
  DayJson(const DayJson&) = delete;
  DayJson& operator=(const DayJson&) = delete;

  void begin(const BulletinTitles& titles, const TodayDate& day);
  void add_call(const CallRecord& call, std::string_view operator_name);
  void finish(const DayTotals& totals);
  // A period run's whole file, from the figures of its bulletin (render/period_json.cpp):
  // its kind, first and last day, a row for each day, the calls by hour, the regulars and
  // the totals.
  void write_period(const BulletinTitles& titles, const PeriodDays& period,
                    const PeriodTally& tally, std::string_view operator_name);
  // Stores what is buffered and closes the sink; false when any write or the close failed.
  bool close();

 private:
  void put(std::string_view bytes);
  void put(char c);
  // `text` in CP437, as a JSON string in UTF-8: control bytes, quotes and backslashes escaped.
  void put_string(std::string_view text);
  void put_number(std::int32_t value);
  void put_key(std::string_view key);
  void put_bool(bool value);
  void put_date(const CalendarDate& date);  // "YYYY-MM-DD"
  void put_titles(const BulletinTitles& titles);
  void store();
  // At least `most` bytes of room at the end of the block, storing it first when it has less.
  char* room(std::size_t most);

  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
  // More than one call's object can take: about 20 keys and their values, a name of 20 bytes
  // escaped and status words of a few.
  static constexpr std::size_t kCallMost = 2048;

  ByteSink& sink_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  bool failed_ = false;
  std::size_t calls_ = 0;
};

}  // namespace kestrum
