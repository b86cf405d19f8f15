// One listed call as one row of the grid, in both bulletins.
#pragma once

#include <string_view>

#include "render/bulletin_pair.h"
#include "run/run_options.h"
#include "scan/call_record.h"

namespace kestrum {

// Writes the call's row to both bulletins: from the prebuilt row when every figure fits its
// cell, else as the general row. The operator's name is the options' one.
void write_caller_row(BulletinPair& bulletins, const CallRecord& call, const RunOptions& options);

// The same bytes cell by cell, for figures of any size.
void write_general_caller_row(BulletinPair& bulletins, const CallRecord& call,
                              const RunOptions& options);

}  // namespace kestrum
