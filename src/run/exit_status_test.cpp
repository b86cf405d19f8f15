#include "run/exit_status.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace kestrum {
namespace {

// A sysop looks a message up on the exit statuses page: a message changed here must change
// there too.
TEST(ExitStatusTest, TheExitStatusesPageQuotesEveryFailureMessage) {
  std::ifstream file(std::string(KESTRUM_SOURCE_DIR) + "/docs/exit-statuses.md");
  ASSERT_TRUE(file) << "docs/exit-statuses.md";
  std::stringstream page;
  page << file.rdbuf();
  constexpr std::string_view kMessages[] = {
      kErrorLogMessage,     kParameterFileMessage, kParameterLineMessage, kTextBulletinMessage,
      kAnsiBulletinMessage, kLogMessage,           kClockMessage,         kTextWriteMessage,
      kAnsiWriteMessage,    kLogReadMessage,       kJsonWriteMessage,     kBoardBusyMessage,
      kStoppedMessage,      kOutputFailedMessage,
  };
  const std::string text = page.str();
  for (const std::string_view message : kMessages) {
    // Quoted as code: a backtick, then the message.
    const std::size_t at = text.find(message);
    bool quoted = false;
    for (std::size_t i = at; i != std::string::npos; i = text.find(message, i + 1)) {
      quoted = quoted || (i > 0 && text[i - 1] == '`');
    }
    EXPECT_TRUE(quoted) << message;
  }
}

}  // namespace
}  // namespace kestrum
