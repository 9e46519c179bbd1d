// Faults that need a process set up by hand: standard output into a pipe whose reader has
// gone (the program ignores SIGPIPE itself, so the write fails with EPIPE and the run ends
// with runtime error 032 on standard error), and files that exist but that an ordinary user
// may not read. CI runs as root, who reads everything, so those runs drop to "nobody".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

struct RawRun {
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string cwd;
  bool readerGone = false;       // standard output is a pipe whose read end is closed
  const passwd* user = nullptr;  // run as this user
  std::string binary;
};

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// Standard input is /dev/null; standard output and standard error are collected (their
// sizes here stay far below a pipe's capacity, so reading after the child ends is safe).
RunResult Spawn(const RawRun& run) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) ADD_FAILURE() << "pipe";
  if (run.readerGone) ::close(out[0]);
  std::vector<std::string> argStrings{run.binary};
  argStrings.insert(argStrings.end(), run.args.begin(), run.args.end());
  std::vector<std::string> envStrings = run.env;
  std::vector<char*> argv, envp;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (!run.cwd.empty() && ::chdir(run.cwd.c_str()) != 0) ::_exit(126);
    if (run.user != nullptr && (::setgroups(0, nullptr) != 0 || ::setgid(run.user->pw_gid) != 0 ||
                                ::setuid(run.user->pw_uid) != 0)) {
      ::_exit(125);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(run.binary.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  RunResult result;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!run.readerGone) {
    result.out = ReadAll(out[0]);
    ::close(out[0]);
  }
  result.err = ReadAll(err[0]);
  ::close(err[0]);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// A folder that every user may enter, holding a copy of the binary that every user may run.
class OpenFolder {
 public:
  OpenFolder() {
    fs::permissions(dir_.path(), fs::perms(0755));
    binary_ = dir_.path() + "/yubin";
    fs::copy_file(BinaryPath(), binary_);
    fs::permissions(binary_, fs::perms(0755));
  }
  const TempDir& dir() const { return dir_; }
  const std::string& binary() const { return binary_; }

 private:
  TempDir dir_;
  std::string binary_;
};

// The user the run drops to: nobody when the tests run as root, else the tests' own user.
const passwd* OrdinaryUser() {
  if (::getuid() != 0) return nullptr;
  return ::getpwnam("nobody");
}

#define SKIP_UNLESS_AN_ORDINARY_USER_IS_AVAILABLE()                               \
  if (::getuid() == 0 && OrdinaryUser() == nullptr) {                             \
    GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to"; \
  }

TEST(ProcessFaults, PipeWhoseReaderHasGoneIsRuntimeError32) {
  OpenFolder folder;
  folder.dir().Write("mbox.txt", Fixture("second_of_three_unread.txt"));
  RawRun run;
  run.binary = folder.binary();
  run.cwd = folder.dir().path();
  run.args = {"-f", "mbox.txt"};
  run.readerGone = true;
  RunResult result = Spawn(run);
  EXPECT_EQ(result.status, EPIPE);
  EXPECT_EQ(result.err.rfind("Runtime error 032 at ", 0), 0u) << result.err;
  EXPECT_TRUE(result.err.ends_with("\r\n"));

  run.args = {"-v"};  // written without a check: the failure changes nothing
  result = Spawn(run);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

TEST(ProcessFaults, MailboxTheUserMayNotReadCannotBeOpened) {
  SKIP_UNLESS_AN_ORDINARY_USER_IS_AVAILABLE();
  OpenFolder folder;
  std::string mailbox = folder.dir().Write("mbox.txt", Fixture("second_of_three_unread.txt"));
  fs::permissions(mailbox, fs::perms(0200));
  RawRun run;
  run.binary = folder.binary();
  run.cwd = folder.dir().path();
  run.args = {"-f", "mbox.txt"};
  run.user = OrdinaryUser();
  RunResult result = Spawn(run);
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(
      result.out,
      "yubin: mbox.txt"
      " \x82\xcc\x93\xfc\x97\xcd\x82\xaa\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1.\r\n");  // の入力が出来ません.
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
  RawRun run;
  run.binary = folder.binary();
  run.cwd = folder.dir().path();
  run.env = {"ETC=etc", "USER=TARO"};
  run.user = OrdinaryUser();
  RunResult result = Spawn(run);
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.out, Fixture("netdef_help_text.txt"));
}

}  // namespace
}  // namespace yubin::test
