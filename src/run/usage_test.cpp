#include "run/usage.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kestrum {
namespace {

// The help is read in a terminal: a line longer than 80 columns would wrap in the middle.
TEST(UsageTest, EveryLineFitsEightyColumns) {
  const std::string usage = usage_text();
  std::string_view rest = usage;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    ASSERT_NE(end, std::string_view::npos) << "the help ends without a line end";
    EXPECT_LE(end, 80u) << rest.substr(0, end);
    rest.remove_prefix(end + 1);
  }
}

}  // namespace
}  // namespace kestrum
