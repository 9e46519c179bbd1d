// The run's main paths, end to end: the built binary on a mailbox on standard input (-f as
// the last argument), with an explicit environment.
#include <gtest/gtest.h>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

using contract::kBanner;

// Callers that pass their own arguments must keep "-f" last, since a name after it would be opened
// instead of the input given here. The environment lists USER alone: a MAILMSG entry would replace
// the banner text the tests compare with.
RunResult CheckMailbox(const std::string& mailbox, std::vector<std::string> args = {"-f"}) {
  RunOptions options;
  options.args = std::move(args);
  options.input = mailbox;
  options.env = {"USER=TARO"};
  return RunBinary(options);
}

// Status and output are checked together: 0 comes with the banner, 2 with no output at all.
TEST(Scan, NewMailOrNot) {
  struct {
    const char* fixture;
    std::string out;
    int status;
  } cases[] = {
      {"all_read.txt", "", 2},
      {"second_of_three_unread.txt", kBanner, 0},
      {"ctrl_z_first.txt", "", 2},
      {"system_read_then_no_subject.txt", kBanner, 0},
  };
  for (const auto& c : cases) {
    RunResult result = CheckMailbox(Fixture(c.fixture));
    EXPECT_EQ(result.out, c.out) << c.fixture;
    EXPECT_EQ(result.status, c.status) << c.fixture;
    EXPECT_EQ(result.err, "") << c.fixture;
  }
}

// Empty but readable input ends like an all-read mailbox, with 2; a mailbox that cannot be opened
// gives 5.
TEST(Scan, AnEmptyMailboxHasNoNewMail) {
  RunResult result = CheckMailbox("");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 2);
}

TEST(Scan, StopsReadingAtTheFirstUnreadMessage) {
  // The third message's subject would end a run that read it with "MIME Decode ERROR".
  RunResult result = CheckMailbox(Fixture("unread_before_bad_subject.txt"));
  // The exact match also rules out an error text after the banner.
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.status, 0);
}

// With -m the output is empty as it is for no new mail, so only 0 against 2 tells the two apart.
TEST(Scan, WithoutBannerTheStatusStillTells) {
  RunResult result = CheckMailbox(Fixture("second_of_three_unread.txt"), {"-m", "-f"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 0);
}

TEST(Scan, PrivateStatusHoldsBackTheFirstUnreadMessageWithDashO) {
  RunResult held = CheckMailbox(Fixture("private_status_first.txt"), {"-o", "-f"});
  EXPECT_EQ(held.out, kBanner) << "the banner is written all the same";
  EXPECT_EQ(held.status, 2) << "and later unread messages change nothing";
  RunResult plain = CheckMailbox(Fixture("private_status_first.txt"));
  EXPECT_EQ(plain.out, kBanner);
  EXPECT_EQ(plain.status, 0);
  // The control run: -o alone does not turn 0 into 2 when another mailbox is read.
  RunResult other = CheckMailbox(Fixture("second_of_three_unread.txt"), {"-o", "-f"});
  EXPECT_EQ(other.status, 0);
}

TEST(Scan, DashSPassesOverSystemSenders) {
  RunResult skipped = CheckMailbox(Fixture("system_sender_first.txt"), {"-s", "-b", "-f"});
  // A message passed over takes no number: hanako is 001 here and 002 in the run without -s.
  EXPECT_EQ(skipped.out, kBanner + "001 94/01/04(\x89\xce) 09:05 hanako@mail     real mail\r\n");
  EXPECT_EQ(skipped.status, 0);
  RunResult counted = CheckMailbox(Fixture("system_sender_first.txt"), {"-b", "-f"});
  // The sender fills 15 columns and one space follows: a longer one is cut to "mailer-daemon@m",
  // while the 11 characters of "hanako@mail" are followed by five spaces.
  EXPECT_EQ(counted.out, kBanner +
                             "001 94/01/ 3(\x8c\x8e) 12:34 mailer-daemon@m bounce\r\n"
                             "002 94/01/04(\x89\xce) 09:05 hanako@mail     real mail\r\n");
  // A read message passed over keeps its status and subject only up to the next envelope
  // line: the next message, which has neither, is unread and has no subject.
  RunResult after = CheckMailbox(Fixture("system_read_then_no_subject.txt"), {"-s", "-b", "-f"});
  EXPECT_EQ(after.out, kBanner + "001 94/01/ 5(\x90\x85) 18:20 jiro@example    \r\n");
  EXPECT_EQ(after.status, 0);
}

TEST(Scan, AMissingOrUnopenableMailboxIsStatusFive) {
  TempDir dir;
  // Writing a file beneath it makes folder.txt a folder, so the name exists but is no mailbox.
  dir.Write("folder.txt/x", "");
  // " の入力が出来ません." (cannot be read)
  const std::string cannotRead =
      "\x20\x82\xcc\x93\xfc\x97\xcd\x82\xaa\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1\x2e\r\n";
  for (std::string name : {"missing.txt", "folder.txt", "no\\such\\dir.txt"}) {
    RunOptions options;
    options.args = {"-f", name};
    options.cwd = dir.path();
    RunResult result = RunBinary(options);
    // The message repeats the name as given, backslashes included.
    EXPECT_EQ(result.out, "yubin: " + name + cannotRead) << name;
    EXPECT_EQ(result.status, 5) << name;
  }
}

TEST(Scan, OddBytesAreNoError) {
  RunResult result = CheckMailbox(Fixture("odd_bytes.txt"), {"-b", "-f"});
  // The message is still listed, with nothing before "/12/31" where the year stands and an empty
  // subject.
  EXPECT_EQ(result.out, kBanner + "001 /12/31(\x8b\xe0) 23:59 last@example    \r\n");
  EXPECT_EQ(result.status, 0);
}

// The 20,971,520 bytes come before the first envelope line, so the banner shows that the message
// after them is still found.
TEST(Scan, ALineOfManyMegabytesWithoutACr) {
  std::string mailbox(20 * 1024 * 1024, 'x');
  mailbox += "\r\nFrom taro@example.jp Mon Jan  3 12:34:56 1994\r\n\r\n";
  RunResult result = CheckMailbox(mailbox);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace yubin::test
