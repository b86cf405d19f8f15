#include "io/system_date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "support/platform.h"

namespace kestrum {
namespace {

// The test's process in UTC for as long as the object lives, then in its own zone again.
class UtcZone {
 public:
  UtcZone() {
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    set("UTC0");
  }
  ~UtcZone() {
    if (saved_) {
      set(saved_->c_str());
    } else {
      testing::set_time_zone(nullptr);
    }
  }
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

 private:
  static void set(const char* zone) { testing::set_time_zone(zone); }
  std::optional<std::string> saved_;
};

TEST(SystemDateTest, EveryClockValueIsItsOwnDayLongAfter2038) {
  UtcZone utc;
  struct Case {
    std::int64_t seconds;
    CalendarDate date;
  };
  // Weekdays count from Sunday as 0. Neighbouring seconds pin the day's edge: 4102444799 ends 2099
  // and 4102444800 starts 2100.
  const Case cases[] = {
      {0, {1970, 1, 1, 4}},
      {2147483647, {2038, 1, 19, 2}},  // the last second of a 32-bit clock
      {2147483648, {2038, 1, 19, 2}},
      {4294967296, {2106, 2, 7, 0}},  // past an unsigned 32-bit clock
      {4102444799, {2099, 12, 31, 4}},
      {4102444800, {2100, 1, 1, 5}},
      {4107542399, {2100, 2, 28, 0}},  // 2100 is no leap year
      {4107542400, {2100, 3, 1, 1}},
      {32503593600, {2999, 12, 31, 2}},
  };
  for (const Case& c : cases) {
    const std::optional<CalendarDate> date = local_date_at(c.seconds);
    ASSERT_TRUE(date.has_value()) << c.seconds;
    EXPECT_EQ(date->year, c.date.year) << c.seconds;
    EXPECT_EQ(date->month, c.date.month) << c.seconds;
    EXPECT_EQ(date->day, c.date.day) << c.seconds;
    EXPECT_EQ(date->weekday, c.date.weekday) << c.seconds;
  }
}

TEST(SystemDateTest, ATimeNoCalendarHoldsIsNoDate) {
  // The largest value is some 292 billion years away, more than an int year can hold.
  EXPECT_FALSE(local_date_at(std::numeric_limits<std::int64_t>::max()).has_value());
  EXPECT_FALSE(local_date_at(std::numeric_limits<std::int64_t>::min()).has_value());
  EXPECT_TRUE(local_system_date().has_value());
}

}  // namespace
}  // namespace kestrum
