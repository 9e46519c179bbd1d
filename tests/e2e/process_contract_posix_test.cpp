// The process under what a shell or its neighbours may do to it: stopped and continued in
// the middle of a write, handed non-blocking standard streams (waited on, not spun on), run
// under a file-size limit and under memory limits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"
#include "support/sanitized.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

const std::vector<std::string> kEnv = {"USER=TARO"};
// Relative to the test's folder: a name that begins with "/" would be an option.
const std::vector<std::string> kListBig = {"-b", "-d", "-f", "big.txt"};

std::string Messages(int count) {
  std::string message =
      "From taro@example.co.jp Mon Jan  3 12:34:56 1994\r\nSubject: a listing line\r\n\r\nbody\r\n";
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += message;
  return bytes;
}

// A mailbox whose -b -d listing runs to several MB: far more than a pipe holds.
std::string BigMailbox() { return Messages(40000); }

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sets a limit on the child alone, between fork and exec.
std::function<void()> Limit(int resource, rlim_t bytes) {
  return [resource, bytes] {
    rlimit value{bytes, bytes};
    if (::setrlimit(resource, &value) != 0) ::_exit(124);
  };
}

// Makes one of the child's standard streams non-blocking before it starts: O_NONBLOCK
// belongs to the open file description, which every process holding the pipe shares.
std::function<void()> NonBlocking(int fd) {
  return [fd] {
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) ::_exit(124);
  };
}

// The status flags of a running child's descriptor, as /proc shows them.
int DescriptorFlags(pid_t pid, int fd) {
  std::string info = FileBytes("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
  std::size_t at = info.find("flags:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6), nullptr, 8);
}

// The fields of the process's line in /proc after its name: the state first, then the
// numbers of proc(5) from the parent's id on. Empty when the process is gone.
std::string ProcessFields(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = ::open(path.c_str(), O_RDONLY);
  char text[512] = {};
  ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
  if (fd >= 0) ::close(fd);
  if (n <= 0) return "";
  std::string stat(text, static_cast<std::size_t>(n));
  std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2) : "";
}

// The process's state letter (R running, S sleeping, T stopped).
char ProcessState(pid_t pid) {
  std::string fields = ProcessFields(pid);
  return fields.empty() ? '?' : fields[0];
}

// The CPU time the process has used, user and system.
double CpuSeconds(pid_t pid) {
  std::istringstream fields(ProcessFields(pid));
  std::string skipped;
  for (int i = 0; i < 11; ++i) fields >> skipped;  // the state up to cmajflt
  double userTicks = 0, systemTicks = 0;
  fields >> userTicks >> systemTicks;
  return (userTicks + systemTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until the child sleeps (blocked in its write to the full pipe).
void AwaitSleeping(pid_t pid) {
  for (int i = 0; i < 500 && ProcessState(pid) != 'S'; ++i) SleepMs(2);
}

// Keeps the child's peer away for half a second once the child first waits (however long
// its start takes, under valgrind say), and gives the CPU time the child used meanwhile: a
// process that waits uses next to none, one that tries again at once uses all of it.
double CpuSecondsWhileThePeerIsLate(pid_t pid) {
  for (int i = 0; i < 5000 && ProcessState(pid) != 'S'; ++i) SleepMs(2);
  double before = CpuSeconds(pid);
  SleepMs(500);
  return CpuSeconds(pid) - before;
}

class ProcessContract : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("big.txt", BigMailbox());
    expected_ = RunBinary(ListBig());
    ASSERT_EQ(expected_.status, 0);
    ASSERT_GT(expected_.out.size(), std::size_t{4} << 20);
  }

  RunOptions ListBig() const {
    RunOptions options;
    options.cwd = dir_.path();
    options.args = kListBig;
    options.env = kEnv;
    return options;
  }

  TempDir dir_;
  RunResult expected_;
};

TEST_F(ProcessContract, StopAndContinueWhileBlockedInAWriteLosesNothing) {
  Child child = StartBinary(ListBig());
  // Each round the reader takes a little, so the blocked write has copied part of its bytes
  // when the stop arrives: the kernel then ends it early with that count.
  std::string got;
  char piece[4096];
  for (int round = 0; round < 20; ++round) {
    AwaitSleeping(child.pid);
    ssize_t n = ::read(child.output, piece, sizeof piece);
    if (n > 0) got.append(piece, static_cast<std::size_t>(n));
    SleepMs(5);
    ::kill(child.pid, SIGSTOP);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child.pid), &info, WSTOPPED | WEXITED | WNOWAIT),
              0);
    if (info.si_code != CLD_STOPPED) break;  // it ended: a stop cut its write short
    ::kill(child.pid, SIGCONT);
  }
  RunResult rest = WaitBinary(child);
  got += rest.out;
  EXPECT_EQ(rest.status, 0) << rest.err;
  EXPECT_EQ(got.size(), expected_.out.size());
  EXPECT_TRUE(got == expected_.out) << "the listing differs";
}

TEST_F(ProcessContract, NonBlockingStandardOutputWithALateReader) {
  RunOptions options = ListBig();
  options.inChild = NonBlocking(STDOUT_FILENO);
  Child child = StartBinary(options);
  double waiting = CpuSecondsWhileThePeerIsLate(child.pid);
  int flags = DescriptorFlags(child.pid, STDOUT_FILENO);
  RunResult result = WaitBinary(child);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_LT(waiting, 0.15) << "the run spins while its reader is late";
  EXPECT_TRUE(result.out == expected_.out)
      << "got " << result.out.size() << " of " << expected_.out.size();
  EXPECT_NE(flags & O_NONBLOCK, 0) << "the shared descriptor's flags stay as they were";
}

TEST_F(ProcessContract, NonBlockingStandardInputWithALateWriter) {
  RunOptions options;
  options.cwd = dir_.path();
  options.args = {"-b", "-d", "-f"};
  options.env = kEnv;
  options.input = BigMailbox();
  RunResult fromStdin = RunBinary(options);

  options.input.clear();
  options.inChild = NonBlocking(STDIN_FILENO);
  Child child = StartBinary(options);
  double waiting = CpuSecondsWhileThePeerIsLate(child.pid);
  child.pendingInput = BigMailbox();
  RunResult late = WaitBinary(child);
  EXPECT_EQ(late.status, 0) << late.err;
  EXPECT_LT(waiting, 0.15) << "the run spins while its writer is late";
  EXPECT_TRUE(late.out == fromStdin.out)
      << "got " << late.out.size() << " of " << fromStdin.out.size();
}

TEST(FileSizeLimit, EndsWithRuntimeError027OnStandardError) {
  TempDir dir;
  dir.Write("one.txt", Fixture("one_read_two_unread.txt"));
  RunOptions options;
  options.cwd = dir.path();
  options.args = {"-b", "-f", "one.txt"};
  options.env = kEnv;
  options.stdoutPath = dir.path() + "/out";
  options.inChild = Limit(RLIMIT_FSIZE, 0);
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.status, 27);
  EXPECT_EQ(result.err, "Runtime error 027 at WriteMessageLine subject\r\n");
}

// From a limit too small to load the program to one that lets it run: each run either never
// starts or gives the whole normal result. Below what the kernel needs to map the program
// it kills the exec with SIGSEGV, before any of the program runs: that is accepted only
// below the limits at which the dynamic loader itself fails. A limit that lets the program
// load but leaves its heap nothing at all, or its stack too little for the run, ends with
// runtime error 203 at the start.
struct LimitSweep {
  const char* name;
  int resource;
  rlim_t fromKiB, toKiB, stepKiB;
};

void PrintTo(const LimitSweep& sweep, std::ostream* os) { *os << sweep.name; }

class MemoryLimits : public testing::TestWithParam<LimitSweep> {};

TEST_P(MemoryLimits, NeverAbortOrDieOfASignal) {
  // A sanitized build reserves terabytes of shadow memory and cannot start under any of these.
  if (kSanitized) GTEST_SKIP() << "sanitized build";
  const LimitSweep& sweep = GetParam();
  TempDir dir;
  // More than one read block, and a listing of some hundred KB: the need is the same for
  // any size.
  dir.Write("big.txt", Messages(3000));
  RunOptions options;
  options.cwd = dir.path();
  options.args = kListBig;
  options.env = kEnv;
  RunResult normal = RunBinary(options);
  ASSERT_EQ(normal.status, 0);
  options.stdoutPath = dir.path() + "/out";

  bool loaderFailed = false, ran = false;
  // Up to 1 MiB past the first limit that gives the whole listing: above it every limit
  // leaves the same room.
  rlim_t end = sweep.toKiB;
  for (rlim_t kib = sweep.fromKiB; kib <= end; kib += sweep.stepKiB) {
    options.inChild = Limit(sweep.resource, kib * 1024);
    RunResult run = RunBinary(options);
    std::string got = FileBytes(options.stdoutPath);
    const std::string& errors = run.err;

    SCOPED_TRACE(std::to_string(kib) + " KiB: status " + std::to_string(run.status) + " " + errors);
    // The dynamic loader's own failure ("error while loading shared libraries", or its
    // "out of memory") comes before any of the program runs.
    if (run.status == 127 && got.empty() && !errors.empty()) {
      EXPECT_FALSE(ran);
      loaderFailed = true;
    } else if (run.status == 128 + SIGSEGV && !loaderFailed && !ran) {
      // the kernel could not map the program
    } else if (run.status == 203) {
      EXPECT_TRUE(got == "Runtime error 203 at RunProcess\r\n" ||
                  got == "Runtime error 203 at TakeProcessStart stack\r\n")
          << testing::PrintToString(got);
      ran = true;
    } else {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(got == normal.out) << "got " << got.size() << " of " << normal.out.size();
      EXPECT_EQ(errors, "");
      ran = true;
      end = std::min(end, kib + 1024);
    }
  }
  EXPECT_TRUE(loaderFailed) << "the sweep starts below what the program needs to load";
  EXPECT_TRUE(ran) << "the sweep ends where the program runs";
}

INSTANTIATE_TEST_SUITE_P(Limits, MemoryLimits,
                         testing::Values(LimitSweep{"data", RLIMIT_DATA, 64, 1600, 8},
                                         LimitSweep{"address_space", RLIMIT_AS, 2048, 12288, 32}),
                         [](const testing::TestParamInfo<LimitSweep>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace yubin::test
