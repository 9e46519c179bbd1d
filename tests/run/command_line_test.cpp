/*
 * Checks how the command line becomes settings, and which arguments end the run instead. WalkOver
 * installs the arguments as the process start, walks them with output captured, and returns the
 * settings, the text and the status together. The tests then look at the endings with status 0,
 * the flags, and the values that follow -f and -u.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "support/contract_texts.h"
#include "support/in_process.h"

namespace yubin {
namespace {

struct Walk {
  Settings settings;
  std::string out;
  int status = -1;  // -1: the walk returned
};

Walk WalkOver(std::vector<std::string> args) {
  // The walk gets no arguments as parameters, so the start must be set before it runs.
  platform::HeldStart start{std::move(args), {}, "/usr/bin/yubin"};
  start.Set();
  RunState run;
  run.ProgName = "yubin";
  Walk walk;
  test::InProcessResult result = test::RunInProcess([&] { WalkArguments(walk.settings, run); });
  walk.out = result.out;
  if (result.ended) walk.status = result.status;
  return walk;
}

const std::string& kUsage = test::contract::kUsageLine;
const std::string& kShortUsage = test::contract::kShortUsageLine;

TEST(CommandLine, LinesThatEndTheRunWithStatusZero) {
  struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-?"}, kUsage},
      {{"/?"}, kUsage},
      {{"-b", "-?", "-x"}, kUsage},  // later arguments are not looked at
      {{"-B"}, kShortUsage},
      {{"-x"}, kShortUsage},
      {{"--"}, kShortUsage},
      {{"-"}, kShortUsage},
      {{"/"}, kShortUsage},
      {{"-b", "-x"}, kShortUsage},
      {{"-f", "/tmp/mail.txt"}, kShortUsage},  // a path that begins with "/" is an option
  };
  for (const auto& c : cases) {
    Walk walk = WalkOver(c.args);
    EXPECT_EQ(walk.status, 0) << testing::PrintToString(c.args);
    EXPECT_EQ(walk.out, c.out) << testing::PrintToString(c.args);
  }
  Walk version = WalkOver({"-v"});
  EXPECT_EQ(version.status, 0);
  // Only the two ends of the version line are compared, because the release number between them
  // may change.
  const std::string start = test::contract::kVersionLineStart + test::contract::kCreditStart;
  EXPECT_EQ(version.out.substr(0, start.size()), start);
  EXPECT_TRUE(version.out.ends_with(test::contract::kCreditEnd)) << version.out;
}

TEST(CommandLine, FlagsAndValues) {
  Walk none = WalkOver({});
  EXPECT_EQ(none.status, -1);
  EXPECT_EQ(none.out, "");
  EXPECT_FALSE(none.settings.ListUnread || none.settings.ListAll || none.settings.MailboxGiven);
  EXPECT_TRUE(none.settings.ShowBanner);

  // A slash introduces an option as a dash does, only the first letter after it counts, and a
  // plain word changes nothing.
  Walk flags = WalkOver({"-m", "/o", "-s", "-bd", "ignored"});
  EXPECT_FALSE(flags.settings.ShowBanner);
  EXPECT_TRUE(flags.settings.HonourPrivateStatus);
  EXPECT_TRUE(flags.settings.SkipSystemSenders);
  EXPECT_TRUE(flags.settings.ListUnread);
  EXPECT_FALSE(flags.settings.ListAll) << "-bd is -b";
  EXPECT_EQ(flags.out, "");
}

TEST(CommandLine, PicksUpTheValuesOfDashFAndDashU) {
  // The two options treat a following option differently. After -f, "-d" is not taken as a value
  // and only acts as an option. After -u it becomes the user name and is still walked as an
  // option, so "-u -f x.txt" sets both the user "-f" and the mailbox. A later value replaces an
  // earlier one, but a last -f without a value leaves it alone. User names are cut to 8 bytes and
  // paths to 79.
  struct {
    std::vector<std::string> args;
    std::string mailbox;
    std::string user;
    bool listAll;
  } cases[] = {
      {{"-f", "mail.txt"}, "mail.txt", "", false},
      {{"-fmail.txt"}, "", "", false},
      {{"-f"}, "", "", false},
      {{"-f", "-d"}, "", "", true},
      {{"-f", "a.txt", "-f", "b.txt"}, "b.txt", "", false},
      {{"-f", "a.txt", "-f"}, "a.txt", "", false},
      {{"-u", "-d"}, "", "-d", true},
      {{"-u", "abcdefghij"}, "", "abcdefgh", false},
      {{"-u", "hanako", "-u", "taro"}, "", "taro", false},
      {{"-u", "-f", "x.txt"}, "x.txt", "-f", false},
      {{"-f", std::string(100, 'p')}, std::string(79, 'p'), "", false},
  };
  for (const auto& c : cases) {
    Walk walk = WalkOver(c.args);
    EXPECT_EQ(walk.status, -1);
    EXPECT_EQ(walk.settings.MailboxPath.View(), c.mailbox) << testing::PrintToString(c.args);
    EXPECT_EQ(walk.settings.UserName.View(), c.user) << testing::PrintToString(c.args);
    EXPECT_EQ(walk.settings.ListAll, c.listAll) << testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace yubin
