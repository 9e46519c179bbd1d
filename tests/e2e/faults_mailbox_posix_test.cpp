// A mailbox that cannot be read as a mailbox: missing, a directory, a FIFO without a writer,
// standard input closed. The first two are the open failure line and status 5; a FIFO is
// opened without waiting for a writer and reads as an empty mailbox; a closed standard
// input fails its first read, which is a runtime error stop with EBADF on standard output.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

RunResult RunIn(const TempDir& dir, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  options.cwd = dir.path();
  options.env = {"USER=TARO"};
  return RunBinary(options);
}

TEST(MailboxFaults, MissingOrDirectoryMailboxIsTheOpenFailureLine) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "/folder");
  for (const char* name : {"missing.txt", "folder", "folder\\missing.txt", "C:missing.txt"}) {
    for (const char* list : {"-m", "-b", "-d"}) {
      RunResult result = RunIn(dir, {list, "-f", name});
      EXPECT_EQ(result.status, 5) << name << ' ' << list;
      std::string nameLine = std::string(list) == "-d" ? contract::DataSetNameLine(name) : "";
      EXPECT_EQ(result.out, nameLine + "yubin: " + name + contract::kCannotOpen)
          << name << ' ' << list;
      EXPECT_EQ(result.err, "");
    }
  }
}

TEST(MailboxFaults, FifoWithoutWriterReadsAsAnEmptyMailbox) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
  RunResult result = RunIn(dir, {"-f", "fifo"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  result = RunIn(dir, {"-b", "-f", "fifo"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
}

TEST(MailboxFaults, ClosedStandardInputIsARuntimeErrorStop) {
  for (const char* list : {"-m", "-b"}) {
    RunOptions options;
    options.args = {list, "-f"};
    options.closeStdin = true;
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.status, EBADF) << list;
    EXPECT_EQ(result.out.rfind("Runtime error 009 at ", 0), 0u) << result.out;
    EXPECT_TRUE(result.out.ends_with("\r\n"));
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
}  // namespace yubin::test
