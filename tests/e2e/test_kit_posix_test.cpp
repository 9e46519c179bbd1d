// The test kit's own promises that the fault tests build on: standard output at a terminal
// arrives byte for byte, the child hook runs on the child's final streams, a started child
// can be signalled and read from before the wait, and temporary folders go where TMPDIR
// says and leave nothing when they go, read-only entries included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

RunOptions Listing() {
  RunOptions options;
  options.args = {"-b", "-d", "-f"};
  options.input = Fixture("subject_listing.txt");
  return options;
}

TEST(TestKit, TerminalOutputIsTheBytesOfAPipe) {
  RunResult piped = RunBinary(Listing());
  RunOptions options = Listing();
  options.stdoutTerminal = true;
  RunResult terminal = RunBinary(options);
  ASSERT_NE(piped.out.find("\r\n"), std::string::npos);
  EXPECT_EQ(terminal.out, piped.out) << "no CR added before LF, nothing lost at the end";
  EXPECT_EQ(terminal.status, piped.status);
}

TEST(TestKit, TheChildHookRunsOnTheStreamsTheChildKeeps) {
  RunOptions options = Listing();
  // Run before the runner's own pipe replaced it, this would change nothing.
  options.inChild = [] {
    int full = ::open("/dev/full", O_WRONLY);
    ::dup2(full, STDOUT_FILENO);
    ::close(full);
  };
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.status, ENOSPC);
  EXPECT_EQ(result.err.rfind("Runtime error 028 at ", 0), 0u) << result.err;
}

// No child is killed here: memcheck, tracing the children, needs each to end by itself.
TEST(TestKit, AStartedChildIsSignalledAndReadBeforeTheWait) {
  RunResult whole = RunBinary(Listing());
  Child child = StartBinary(Listing());
  ASSERT_EQ(::kill(child.pid, SIGSTOP), 0);
  ASSERT_EQ(::kill(child.pid, SIGCONT), 0);
  ASSERT_EQ(::write(child.input, child.pendingInput.data(), child.pendingInput.size()),
            static_cast<ssize_t>(child.pendingInput.size()));
  child.pendingInput.clear();
  ::close(child.input);  // the listing comes once the mailbox has ended
  child.input = -1;
  char first[8];
  ASSERT_EQ(::read(child.output, first, sizeof first), static_cast<ssize_t>(sizeof first));
  RunResult rest = WaitBinary(child);
  EXPECT_EQ(std::string(first, sizeof first) + rest.out, whole.out);
  EXPECT_EQ(rest.status, whole.status);
}

TEST(TestKit, TemporaryFoldersGoUnderTmpdirAndLeaveNothing) {
  TempDir base;
  const char* saved = ::getenv("TMPDIR");
  std::string previous = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", base.path().c_str(), 1);
  std::string made;
  {
    TempDir dir;
    made = dir.path();
    fs::create_directories(made + "/locked/inner");
    dir.Write("locked/inner/file.txt", "x");
    fs::permissions(made + "/locked/inner/file.txt", fs::perms::none);
    fs::permissions(made + "/locked/inner", fs::perms::none);
    fs::permissions(made + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
  }
  if (saved != nullptr) {
    ::setenv("TMPDIR", previous.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_EQ(fs::path(made).parent_path(), fs::path(base.path()));
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_empty(base.path()));
}

}  // namespace
}  // namespace yubin::test
