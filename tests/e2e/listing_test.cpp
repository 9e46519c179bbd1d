// The two lists and the command line, end to end.
#include <gtest/gtest.h>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

using contract::kBanner;
using contract::kOpened;
using contract::kRead;
using contract::kReplied;
using contract::kUnread;
// The name line expected for standard input: a bare -f gives the mailbox no name, so the name is
// empty.
const std::string kStdinName = contract::DataSetNameLine("");
// The messages of one_read_two_unread.txt: Mon (月), Tue (火), Wed (水).
const std::string kReadOne = "94/01/ 3(\x8c\x8e) 12:34 taro@example    read one\r\n";
// The sender fills fifteen columns and one blank follows: "hanako@mail" has 11 characters, so five
// blanks stand before the subject.
const std::string kUnreadOne = "94/01/04(\x89\xce) 09:05 hanako@mail     unread one\r\n";
const std::string kUnreadTwo = "94/01/ 5(\x90\x85) 18:20 jiro@example    unread two\r\n";

// The fixture goes in on standard input, so a case that wants it listed needs a -f without a value
// in its arguments. The usage and version cases pass no -f.
RunResult List(std::vector<std::string> args,
               const std::string& fixture = "one_read_two_unread.txt") {
  RunOptions options;
  options.args = std::move(args);
  options.input = Fixture(fixture);
  options.env = {"USER=TARO"};
  return RunBinary(options);
}

// -b numbers the unread messages alone, so the second message is 001; -d writes each message with
// its label. The banner comes just before the first unread message, after any read ones listed by
// -d. With both options an unread message gives its -b line, then its -d line. -m drops the name
// line and the banner, and leaves the lists as they are. In the "-f", "-d" case, -d is still an
// option and not the value of -f.
TEST(Listing, UnreadListAllListAndBoth) {
  struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-b", "-f"}, kBanner + "001 " + kUnreadOne + "002 " + kUnreadTwo},
      {{"-d", "-f"},
       kStdinName + kRead + kReadOne + kBanner + kUnread + kUnreadOne + kUnread + kUnreadTwo},
      {{"-b", "-d", "-f"},
       kStdinName + kRead + kReadOne + kBanner + "001 " + kUnreadOne + kUnread + kUnreadOne +
           "002 " + kUnreadTwo + kUnread + kUnreadTwo},
      {{"-m", "-b", "-d", "-f"},
       kRead + kReadOne + "001 " + kUnreadOne + kUnread + kUnreadOne + "002 " + kUnreadTwo +
           kUnread + kUnreadTwo},
      {{"-f", "-d"},
       kStdinName + kRead + kReadOne + kBanner + kUnread + kUnreadOne + kUnread + kUnreadTwo},
      {{"-u", "-d", "-f"},
       kStdinName + kRead + kReadOne + kBanner + kUnread + kUnreadOne + kUnread + kUnreadTwo},
  };
  for (const auto& c : cases) {
    RunResult result = List(c.args);
    EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(result.status, 0) << testing::PrintToString(c.args);
  }
}

// A sender is cut at fifteen columns: "abcdefghij@mail" just fits, while "abcdefghijk@mai" has
// lost its end. A message without a label starts directly with its date, and an empty subject
// leaves the blanks after the sender in place. Each "?" in the last line takes one column of the
// fifteen.
TEST(Listing, ColumnsAndLabels) {
  RunResult result = List({"-d", "-m", "-f"}, "columns_and_labels.txt");
  const std::string monday = "94/01/ 3(\x8c\x8e) 12:34 ";
  EXPECT_EQ(result.out, kOpened + monday + "abcdefghij@mail fifteen\r\n" +       //
                            kOpened + monday + "abcdefghijk@mai sixteen\r\n" +   //
                            kReplied + monday + "taro@example    replied\r\n" +  //
                            kRead + monday + "taro@example    read\r\n" +        //
                            monday + "taro@example    no label\r\n" +            //
                            kUnread + monday + "taro@example    \r\n" +          //
                            kRead + monday + "ta?[2jro@exampl a?b?c?d\r\n");
  EXPECT_EQ(result.status, 0);
}

// Option letters are case-sensitive, and a wrong option after a good one still stops the run. The
// whole output is compared, so -b may add nothing before or after the usage line. These endings
// count as success, status 0.
TEST(CommandLine, UsageLinesEndTheRunBeforeTheMailboxIsRead) {
  const std::string& usage = contract::kUsageLine;
  const std::string& shortUsage = contract::kShortUsageLine;
  struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"/?"}, usage},     {{"-?", "-b"}, usage},      {{"-B"}, shortUsage},
      {{"-"}, shortUsage}, {{"-b", "-x"}, shortUsage},
  };
  for (const auto& c : cases) {
    RunResult result = List(c.args);
    EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(result.status, 0) << testing::PrintToString(c.args);
  }
  RunResult version = List({"-v"});
  // Just the start of the version output is fixed here. If the output is shorter, substr returns
  // what there is and the comparison fails.
  const std::string start = contract::kVersionLineStart + contract::kCreditStart;
  EXPECT_EQ(version.out.substr(0, start.size()), start);
  EXPECT_EQ(version.status, 0);
}

// Status 0 goes with unread mail and status 2 with a mailbox that has none, so the status helps to
// tell which mailbox was read.
TEST(CommandLine, TheMailboxArgument) {
  TempDir dir;
  dir.Write("a.txt", Fixture("all_read.txt"));
  dir.Write("b.txt", Fixture("second_of_three_unread.txt"));
  dir.Write("mail.txt", Fixture("second_of_three_unread.txt"));
  struct {
    std::vector<std::string> args;
    std::string out;
    int status;
  } cases[] = {
      {{"-f", "a.txt"}, "", 2},
      {{"-f", "a.txt", "-f", "b.txt"}, kBanner, 0},  // the last -f wins
      {{"-f", "b.txt", "-f"}, kBanner, 0},           // a value stays until replaced
      {{"-fmail.txt"}, "", 2},                       // standard input, not mail.txt
      {{"-f", "b.txt", "-d", "-m"},
       kRead + "94/01/ 3(\x8c\x8e) 12:34 taro@example    first\r\n" + kUnread +
           "94/01/04(\x89\xce) 09:05 hanako@mail     second\r\n" + kUnread +
           "94/01/ 5(\x90\x85) 18:20 jiro@example    third\r\n",
       0},
      {{"-d", "-f", "b.txt", "-m"},
       kRead + "94/01/ 3(\x8c\x8e) 12:34 taro@example    first\r\n" + kUnread +
           "94/01/04(\x89\xce) 09:05 hanako@mail     second\r\n" + kUnread +
           "94/01/ 5(\x90\x85) 18:20 jiro@example    third\r\n",
       0},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.args = c.args;
    options.cwd = dir.path();
    // Standard input has no unread mail while b.txt and mail.txt have some, so reading the wrong
    // one changes both banner and status.
    options.input = Fixture("all_read.txt");
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(result.status, c.status) << testing::PrintToString(c.args);
  }
  // Run without -m, which would drop the name line checked here.
  RunOptions named;
  named.args = {"-d", "-f", "b.txt"};
  named.cwd = dir.path();
  RunResult result = RunBinary(named);
  // Takes the first line with its line feed. Without one, npos + 1 wraps to 0 and the empty string
  // fails the comparison.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), contract::DataSetNameLine("b.txt"));
}

}  // namespace
}  // namespace yubin::test
