// Everything the fast scan's templates stand on, included by each per-set file before it
// opens its target region: the templates themselves (scan/fast_scan.h and what it includes)
// include nothing, so that no function but theirs is built with a set's target options.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "io/fixed_text.h"
#include "io/instruction_set.h"
#include "io/line_measure.h"
#include "io/text_reader.h"
#include "scan/call_events.h"
#include "scan/call_filter.h"
#include "scan/call_header.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/event_phrases.h"
#include "scan/header_verdict.h"
#include "scan/log_lines.h"
#include "scan/period_machine.h"
#include "scan/phrase_set.h"
#include "scan/scan_room.h"
#include "scan/separator_rules.h"
#include "scan/today_date.h"
