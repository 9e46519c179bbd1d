// The main paths of a run, end to end: the built binary on a mailbox on standard input.
#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace yubin::test {
namespace {

const std::string kBanner = "\r\n[ YOU HAVE NEW MAIL ]\r\n\r\n";

RunResult CheckMailbox(const std::string& mailbox, std::vector<std::string> args = {}) {
  RunOptions options;
  options.args = std::move(args);
  options.input = mailbox;
  options.env = {"USER=TARO"};
  return RunYubin(options);
}

TEST(Scan, AnnouncesTheFirstUnreadMessageAndStops) {
  RunResult result = CheckMailbox(Fixture("second_of_three_unread.txt"), {"-f"});
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace yubin::test
