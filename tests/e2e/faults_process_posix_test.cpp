// Faults of the process around the run: standard output into a pipe whose reader has
// gone (the program ignores SIGPIPE itself, so the write fails with EPIPE and the run ends
// with runtime error 032 on standard error), and files that exist but that an ordinary user
// may not read. CI runs as root, who reads everything, so those runs drop to "nobody".
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

// A folder that every user may enter and read, to be the current directory of a run as
// another user.
class OpenFolder {
 public:
  OpenFolder() { fs::permissions(dir_.path(), fs::perms(0755)); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

// The user the run drops to: nobody when the tests run as root, else the tests' own user
// (empty).
std::string OrdinaryUser() { return ::getuid() == 0 ? "nobody" : ""; }

#define SKIP_UNLESS_AN_ORDINARY_USER_IS_AVAILABLE()                               \
  if (::getuid() == 0 && ::getpwnam("nobody") == nullptr) {                       \
    GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to"; \
  }

TEST(ProcessFaults, PipeWhoseReaderHasGoneIsRuntimeError32) {
  TempDir dir;
  dir.Write("mbox.txt", Fixture("second_of_three_unread.txt"));
  RunOptions run;
  run.cwd = dir.path();
  run.args = {"-f", "mbox.txt"};
  run.readerGone = true;
  RunResult result = RunBinary(run);
  EXPECT_EQ(result.status, EPIPE);
  EXPECT_EQ(result.err.rfind("Runtime error 032 at ", 0), 0u) << result.err;
  EXPECT_TRUE(result.err.ends_with("\r\n"));

  run.args = {"-v"};  // written without a check: the failure changes nothing
  result = RunBinary(run);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

TEST(ProcessFaults, MailboxTheUserMayNotReadCannotBeOpened) {
  SKIP_UNLESS_AN_ORDINARY_USER_IS_AVAILABLE();
  OpenFolder folder;
  std::string mailbox = folder.dir().Write("mbox.txt", Fixture("second_of_three_unread.txt"));
  fs::permissions(mailbox, fs::perms(0200));
  RunOptions run;
  run.cwd = folder.dir().path();
  run.args = {"-f", "mbox.txt"};
  run.user = OrdinaryUser();
  RunResult result = RunBinary(run);
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.out, "yubin: mbox.txt" + contract::kCannotOpen);
  EXPECT_EQ(result.err, "");
}

TEST(ProcessFaults, NetworkDefTheUserMayNotReadCountsAsAbsent) {
  SKIP_UNLESS_AN_ORDINARY_USER_IS_AVAILABLE();
  if (MachineHasNetworkDef()) GTEST_SKIP() << "this machine has its own network.def at its root";
  OpenFolder folder;
  std::string def = folder.dir().Write("etc/NETWORK.DEF", Fixture("netdef_typical.def"));
  fs::permissions(folder.dir().path() + "/etc", fs::perms(0755));
  fs::permissions(def, fs::perms(0600));
  if (::getuid() == 0) {
    // Owned by root, so that the owner's bits do not let nobody in.
    ASSERT_EQ(::chown(def.c_str(), 0, 0), 0);
  } else {
    fs::permissions(def, fs::perms(0200));
  }
  folder.dir().Write("spool/mail/TARO.txt", Fixture("second_of_three_unread.txt"));
  RunOptions run;
  run.cwd = folder.dir().path();
  run.env = {"ETC=etc", "USER=TARO"};
  run.user = OrdinaryUser();
  RunResult result = RunBinary(run);
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.out, contract::kNetworkDefHelp);
}

}  // namespace
}  // namespace yubin::test
