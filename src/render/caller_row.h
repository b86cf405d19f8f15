// One listed call as one row of the grid, in both bulletins.
#pragma once

#include <string_view>

#include "render/bulletin_pair.h"
#include "scan/call_record.h"

namespace kestrum {

// The board operator's own calls show their name in WHITE in the ANSI bulletin.
inline constexpr std::string_view operator_name = "TAVO MERK";

void write_caller_row(BulletinPair& bulletins, const CallRecord& call);

// The same bytes as write_caller_row, from prebuilt row pieces when every figure fits its cell.
void write_caller_row_fast(BulletinPair& bulletins, const CallRecord& call);

}  // namespace kestrum
