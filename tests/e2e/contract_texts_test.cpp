// The texts users and their batch files hold the program to (support/contract_texts.h), each
// against a run of the built program. The close stop's line is the one text no run can show,
// since no real fault makes the close of a file the run opened fail: its test makes the close
// fail (tests/records/file_stops_posix_test.cpp) and takes the text from the same place. The
// exit statuses' numbers are held to the documents' by tests/docs/drift_test.cpp.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

// One message a day from Sunday to Saturday, under each status a label stands for, and
// two that no label stands for.
const std::string kWeekMailbox =
    "From a@b.c Sun Jan  2 12:34:56 1994\r\nStatus:  O\r\n\r\n"
    "From a@b.c Mon Jan  3 12:34:56 1994\r\nStatus: O\r\n\r\n"
    "From a@b.c Tue Jan  4 12:34:56 1994\r\nStatus:  R\r\n\r\n"
    "From a@b.c Wed Jan  5 12:34:56 1994\r\nStatus: RO\r\n\r\n"
    "From a@b.c Thu Jan  6 12:34:56 1994\r\n\r\n"
    "From a@b.c Fri Jan  7 12:34:56 1994\r\nStatus: R\r\n\r\n"
    "From a@b.c Sat Jan  8 12:34:56 1994\r\nStatus: OR\r\n\r\n";

std::string WeekLine(int day) {
  return "94/01/ " + std::to_string(day + 2) + "(" + contract::kWeekdays[day] +
         ") 12:34 a@b             \r\n";
}

TEST(ContractTexts, EachAsTheProgramPrintsIt) {
  struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int status;
  } cases[] = {
      {"usage line", {"-?"}, "", contract::kUsageLine, 0},
      {"short usage line", {"-x"}, "", contract::kShortUsageLine, 0},
      {"banner", {"-f"}, Fixture("second_of_three_unread.txt"), contract::kBanner, 0},
      {"labels and weekdays",
       {"-d", "-m", "-f"},
       kWeekMailbox,
       contract::kOpened + WeekLine(0) + contract::kOpened + WeekLine(1) + contract::kReplied +
           WeekLine(2) + contract::kRead + WeekLine(3) + contract::kUnread + WeekLine(4) +
           WeekLine(5) + WeekLine(6),
       0},
      {"mailbox-name line, standard input", {"-d", "-f"}, "", contract::DataSetNameLine(""), 2},
      {"mailbox-name line, a file",
       {"-d", "-f", "empty.txt"},
       "",
       contract::DataSetNameLine("empty.txt"),
       2},
      {"open stop", {"-f", "missing.txt"}, "", "yubin: missing.txt" + contract::kCannotOpen, 5},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("empty.txt", "");
    RunOptions options;
    options.args = c.args;
    options.input = c.input;
    options.cwd = dir.path();
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
  }

  // The credit names the release, whatever its number.
  RunOptions version;
  version.args = {"-v"};
  RunResult shown = RunBinary(version);
  const std::string start = contract::kVersionLineStart + contract::kCreditStart;
  ASSERT_GT(shown.out.size(), start.size() + contract::kCreditEnd.size()) << shown.out;
  EXPECT_EQ(shown.out.substr(0, start.size()), start);
  EXPECT_TRUE(shown.out.ends_with(contract::kCreditEnd)) << shown.out;
  std::string release =
      shown.out.substr(start.size(), shown.out.size() - start.size() - contract::kCreditEnd.size());
  EXPECT_TRUE(std::regex_match(release, std::regex("[0-9]+(\\.[0-9]+)+"))) << release;
  EXPECT_EQ(shown.status, 0);

  // Standard input closed: the runtime error stop of the mailbox's first read.
  RunOptions noInput;
  noInput.args = {"-f"};
  noInput.closeStdin = true;
  RunResult stopped = RunBinary(noInput);
  std::smatch number;
  ASSERT_TRUE(std::regex_match(stopped.out, number, std::regex(contract::kRuntimeErrorForm)))
      << stopped.out;
  EXPECT_EQ(stopped.status, std::stoi(number[1]));
}

TEST(ContractTexts, TheHelpTextWhereNetworkDefIsNowhere) {
  if (MachineHasNetworkDef()) GTEST_SKIP() << "this machine has its own NETWORK.DEF";
  TempDir dir;
  RunOptions options;
  options.cwd = dir.path();
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.out, contract::kNetworkDefHelp);
  EXPECT_EQ(result.status, 5);
}

}  // namespace
}  // namespace yubin::test
