/*
 * Joins the help text from two fixed parts around generated option lines.
 */
#include "run/usage.h"

#include "run/option_table.h"

namespace kestrum {

std::string usage_text() {
  std::string text(kUsageHead);
  text += option_help_lines();
  text += kUsageTail;
  return text;
}

}  // namespace kestrum
