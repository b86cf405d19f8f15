// One listed call as one row of the grid, in both bulletins.
#pragma once

#include <string_view>

#include "render/bulletin_pair.h"
#include "scan/call_record.h"

namespace kestrum {

// The board operator's own calls show their name in WHITE in the ANSI bulletin.
inline constexpr std::string_view kDefaultOperatorName = "TAVO MERK";

// Writes the call's row to both bulletins: from the prebuilt row when every figure fits its
// cell, else as the general row. A call whose stored name holds `operator_name` is the
// operator's.
void write_caller_row(BulletinPair& bulletins, const CallRecord& call,
                      std::string_view operator_name);

// The same bytes cell by cell, for figures of any size: what write_caller_row falls back on
// when a figure does not fit the prebuilt row.
void write_general_caller_row(BulletinPair& bulletins, const CallRecord& call,
                              std::string_view operator_name);

}  // namespace kestrum
