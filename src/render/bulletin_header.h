// The opening of both bulletins: clear, frame, titles, date, banner and column headings.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "render/bulletin_pair.h"
#include "scan/today_date.h"

namespace kestrum {

// The identification banner, also printed on the console at the start of every run.
inline constexpr std::string_view kBanner = "KESTRUM 1.0 Daily Caller Bulletin";

// The sysop's two title lines, each at most 69 characters with no line end.
struct BulletinTitles {
  std::string_view first;
  std::string_view second;
};

void write_bulletin_header(BulletinPair& bulletins, const BulletinTitles& titles,
                           const TodayDate& today);

// Word tables of fixed-width entries, filled out with blanks; the word of an entry is its text
// up to the first blank, or the whole entry.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday   ", "Monday   ", "Tuesday  ", "Wednesday", "Thursday ", "Friday   ", "Saturday ",
};

inline constexpr std::array<std::string_view, 31> kDayOrdinals = {
    "1st  ", "2nd  ", "3rd  ", "4th  ", "5th  ", "6th  ", "7th  ", "8th  ",
    "9th  ", "10th ", "11th ", "12th ", "13th ", "14th ", "15th ", "16th ",
    "17th ", "18th ", "19th ", "20th ", "21st ", "22nd ", "23rd ", "24th ",
    "25th ", "26th ", "27th ", "28th ", "29th ", "30th ", "31st ",
};

inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January,  ", "February, ", "March,    ", "April,    ", "May,      ", "June,     ",
    "July,     ", "August,   ", "September,", "October,  ", "November, ", "December, ",
};

inline constexpr std::size_t kWeekdayWidth = 9;
inline constexpr std::size_t kOrdinalWidth = 5;
inline constexpr std::size_t kMonthWidth = 10;

// The word of a table entry.
constexpr std::string_view table_word(std::string_view entry) {
  return entry.substr(0, entry.find(' '));
}

// The work buffer in which the date text is assembled: 79 characters and the terminating NUL.
using DateBuffer = char[80];

// "Caller Activity for Wednesday 14th December, 1994", assembled in `work`.
std::string_view date_text(const TodayDate& today, DateBuffer& work);

}  // namespace kestrum
