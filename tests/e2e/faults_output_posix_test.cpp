// Standard output that fails: a full device, a closed descriptor. A statement with an output
// check that cannot be written ends the run with "Runtime error NNN at SITE" on standard
// error and status NNN (the system's error number); lines written without a check (usage,
// version) fail silently and keep status 0; a run that writes nothing is not affected.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <set>
#include <string>

#include "support/run_binary.h"

namespace yubin::test {
namespace {

std::string RuntimeErrorPrefix(int number) {
  std::string digits = std::to_string(number);
  return "Runtime error " + std::string(3 - digits.size(), '0') + digits + " at ";
}

void ExpectRuntimeErrorOnStderr(const RunResult& result, int number) {
  EXPECT_EQ(result.status, number);
  EXPECT_EQ(result.err.rfind(RuntimeErrorPrefix(number), 0), 0u) << result.err;
  EXPECT_TRUE(result.err.ends_with("\r\n")) << result.err;
  EXPECT_EQ(result.err.find("\r\n"), result.err.size() - 2) << "one line only: " << result.err;
}

RunOptions MailboxOnStdin(const std::string& fixture, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  options.args.emplace_back("-f");
  options.input = Fixture(fixture);
  options.env = {"USER=TARO"};
  return options;
}

// A listing longer than any output buffer, so that the failure shows in the middle of the
// scan and not only at the last flush.
std::string LongUnreadMailbox() {
  std::string mailbox;
  for (int i = 0; i < 5000; ++i) {
    mailbox += "From taro@example.co.jp Mon Jan  3 12:34:56 1994\r\nSubject: note\r\n\r\nbody\r\n";
  }
  return mailbox;
}

struct FailingOutput {
  const char* name;
  bool closeStdout;
  const char* stdoutPath;
  int number;
  friend void PrintTo(const FailingOutput& output, std::ostream* os) { *os << output.name; }
};

class OutputFaults : public ::testing::TestWithParam<FailingOutput> {
 protected:
  RunResult Run(RunOptions options) const {
    options.closeStdout = GetParam().closeStdout;
    options.stdoutPath = GetParam().stdoutPath;
    return RunBinary(options);
  }
};

TEST_P(OutputFaults, BannerIsARuntimeErrorStop) {
  RunResult result = Run(MailboxOnStdin("second_of_three_unread.txt", {}));
  ExpectRuntimeErrorOnStderr(result, GetParam().number);
  EXPECT_EQ(result.out, "");
}

TEST_P(OutputFaults, ListLinesAreARuntimeErrorStop) {
  RunResult result = Run(MailboxOnStdin("one_read_two_unread.txt", {"-b", "-d"}));
  ExpectRuntimeErrorOnStderr(result, GetParam().number);
}

TEST_P(OutputFaults, LongListingIsARuntimeErrorStop) {
  RunOptions options = MailboxOnStdin("all_read.txt", {"-b", "-m"});
  options.input = LongUnreadMailbox();
  RunResult result = Run(options);
  ExpectRuntimeErrorOnStderr(result, GetParam().number);
}

// A list line is written as its pieces where the output buffer ends inside it, so the failed
// write names the check made before the piece that did not fit. A first subject of every
// length moves the buffer's end through the line's pieces, and so meets each check.
TEST_P(OutputFaults, AFailedListingNamesTheLastCheckBeforeIt) {
  const std::string message =
      "From taro@example.co.jp Mon Jan  3 12:34:56 1994\r\nSubject: note\r\n\r\nbody\r\n";
  std::set<std::string> sites;
  for (std::size_t first = 0; first <= 37; ++first) {
    RunOptions options = MailboxOnStdin("all_read.txt", {"-d"});
    options.input =
        "From taro@example.co.jp Mon Jan  3 12:34:56 1994\r\nSubject: " + std::string(first, 'x') +
        "\r\n\r\n";
    for (int i = 0; i < 2000; ++i) options.input += message;
    RunResult result = Run(options);
    ExpectRuntimeErrorOnStderr(result, GetParam().number);
    sites.insert(result.err.substr(RuntimeErrorPrefix(GetParam().number).size()));
  }
  EXPECT_EQ(sites,
            (std::set<std::string>{"WriteListAllLine\r\n", "WriteMessageLine date\r\n",
                                   "WriteMessageLine sender\r\n", "WriteMessageLine subject\r\n"}));
}

TEST_P(OutputFaults, FileStopLineThatCannotBeWrittenIsARuntimeErrorStop) {
  RunOptions options;
  options.args = {"-f", "missing.txt"};
  RunResult result = Run(options);
  ExpectRuntimeErrorOnStderr(result, GetParam().number);
}

TEST_P(OutputFaults, UncheckedLinesKeepStatusZero) {
  for (const char* option : {"-v", "-?", "-x"}) {
    RunOptions options;
    options.args = {option};
    RunResult result = Run(options);
    EXPECT_EQ(result.status, 0) << option;
    EXPECT_EQ(result.err, "") << option;
  }
}

TEST_P(OutputFaults, RunThatWritesNothingIsUnaffected) {
  RunResult result = Run(MailboxOnStdin("all_read.txt", {}));
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "");
  result = Run(MailboxOnStdin("second_of_three_unread.txt", {"-m"}));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputFaults,
                         ::testing::Values(FailingOutput{"DevFull", false, "/dev/full", ENOSPC},
                                           FailingOutput{"Closed", true, "", EBADF}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yubin::test
