// One listed call as one row of the grid, in both bulletins.
#pragma once

#include <cstddef>
#include <string_view>

#include "render/bulletin_pair.h"
#include "render/caller_row_cells.h"
#include "render/run_options.h"
#include "scan/call_record.h"

namespace kestrum {

// The caller's name as stored, up to its NUL and never beyond its 20 characters.
std::string_view stored_name(const CallRecord& call);

// Whether the call is the operator's: its stored name holds the options' operator name.
bool is_operator_call(const CallRecord& call, const RunOptions& options);

// Which form of a label or flag cell the call picks: a label's index (0, blank, for a status
// without one), or the Stat cell's set flags as bits in the order of kStatFlags.
std::size_t form_of(const RowCell& cell, const CallRecord& call);

// Writes the call's row to both bulletins: from the prebuilt row when every figure fits its
// cell, else as the general row. The operator's name is the options' one.
void write_caller_row(BulletinPair& bulletins, const CallRecord& call, const RunOptions& options);

// The same bytes cell by cell, for figures of any size.
void write_general_caller_row(BulletinPair& bulletins, const CallRecord& call,
                              const RunOptions& options);

}  // namespace kestrum
