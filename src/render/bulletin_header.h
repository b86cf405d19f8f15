// The opening of both bulletins: clear, frame, titles, date, banner and column headings.
#pragma once

#include <string_view>

#include "render/bulletin_pair.h"
#include "run/parameter_file.h"
#include "run/today_date.h"

namespace kestrum {

// The identification banner, also printed on the console at the start of every run.
inline constexpr std::string_view kBanner = "KESTRUM 1.0 Daily Caller Bulletin";

void write_bulletin_header(BulletinPair& bulletins, const ParameterSet& settings,
                           const TodayDate& today);

}  // namespace kestrum
