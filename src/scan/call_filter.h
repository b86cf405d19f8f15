// Which calls the sysop's settings let into the bulletin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/hidden_names.h"

namespace kestrum {

// Why a call of the listed day stays out of the bulletin, in the order the scan asks.
enum class LeftOut : std::uint8_t { kLogonTime, kLocalLogon, kTagFilter, kHiddenName };
inline constexpr std::size_t kLeftOutReasons = 4;

struct CallFilter {
  enum class Mode : std::uint8_t {
    kListNone,  // the tag filter line begins with neither "E" nor "I"
    kExclude,   // listed when the call tag does not occur in `tags`
    kInclude,   // listed when the call tag occurs in `tags`
  };
  // Calls whose header line says "locally" are left out.
  bool hide_local_logons = false;
  Mode mode = Mode::kListNone;
  // The whole tag filter line as it was read, mode letter and line end included: a call tag is
  // looked for anywhere in it.
  std::string_view tags;
  // Calls of these callers are left out as the tag filter leaves a call out; none when null.
  const HiddenNames* hidden_names = nullptr;
};

}  // namespace kestrum
