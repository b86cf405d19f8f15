// One listed call as one row of the grid, in both bulletins.
#pragma once

#include "render/bulletin_pair.h"
#include "scan/call_record.h"

namespace kestrum {

void write_caller_row(BulletinPair& bulletins, const CallRecord& call);

}  // namespace kestrum
