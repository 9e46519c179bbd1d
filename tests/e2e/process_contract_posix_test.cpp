// The process under what a shell or its neighbours may do to it: stopped and continued in
// the middle of a write, handed non-blocking standard streams, run under a file-size limit
// and under memory limits. These need a child set up by hand (a pipe the test holds, a
// limit set between fork and exec), so the spawning is here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"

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

struct Child {
  pid_t pid = -1;
  int status = -1;  // exit status; 128 + signal number when a signal ended it
};

// Starts the binary in `cwd` with the given descriptors as its standard streams (-1:
// /dev/null) and, between fork and exec, a limit set on the child alone.
Child Start(const std::string& cwd, const std::vector<std::string>& args, int in, int out, int err,
            int resource = -1, rlim_t limit = 0) {
  std::vector<std::string> strings{BinaryPath()};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = kEnv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(in >= 0 ? in : null, 0);
    ::dup2(out >= 0 ? out : null, 1);
    ::dup2(err >= 0 ? err : null, 2);
    // The test's other pipe ends must not stay open in the child: a writer's end held there
    // would keep its standard input from ever ending.
    ::close_range(3, ~0U, 0);
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(cwd.c_str()) != 0) ::_exit(125);
    if (resource >= 0) {
      rlimit value{limit, limit};
      if (::setrlimit(resource, &value) != 0) ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return child;
}

int StatusOf(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

void Wait(Child& child) {
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  child.status = StatusOf(status);
}

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) return bytes;
    if (errno == EAGAIN) {
      pollfd wanted{fd, POLLIN, 0};
      ::poll(&wanted, 1, -1);
    }
  }
}

// The process's state letter in /proc (R running, S sleeping, T stopped).
char ProcessState(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = ::open(path.c_str(), O_RDONLY);
  char text[512] = {};
  ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
  if (fd >= 0) ::close(fd);
  if (n <= 0) return '?';
  std::string stat(text, static_cast<std::size_t>(n));
  std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until the child sleeps (blocked in its write to the full pipe).
void AwaitSleeping(pid_t pid) {
  for (int i = 0; i < 500 && ProcessState(pid) != 'S'; ++i) SleepMs(2);
}

class ProcessContract : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("big.txt", BigMailbox());
    RunOptions options;
    options.cwd = dir_.path();
    options.args = kListBig;
    options.env = kEnv;
    expected_ = RunYubin(options);
    ASSERT_EQ(expected_.status, 0);
    ASSERT_GT(expected_.out.size(), std::size_t{4} << 20);
  }

  TempDir dir_;
  RunResult expected_;
};

TEST_F(ProcessContract, StopAndContinueWhileBlockedInAWriteLosesNothing) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  Child child = Start(dir_.path(), kListBig, -1, out[1], -1);
  ::close(out[1]);
  // Each round the reader takes a little, so the blocked write has copied part of its bytes
  // when the stop arrives: the kernel then ends it early with that count.
  std::string got;
  char piece[4096];
  int status = 0;
  for (int round = 0; round < 20; ++round) {
    AwaitSleeping(child.pid);
    ssize_t n = ::read(out[0], piece, sizeof piece);
    if (n > 0) got.append(piece, static_cast<std::size_t>(n));
    SleepMs(5);
    ::kill(child.pid, SIGSTOP);
    ASSERT_EQ(::waitpid(child.pid, &status, WUNTRACED), child.pid);
    if (!WIFSTOPPED(status)) break;  // it ended: a stop cut its write short
    ::kill(child.pid, SIGCONT);
  }
  got += ReadToEnd(out[0]);
  ::close(out[0]);
  if (WIFSTOPPED(status)) {
    Wait(child);
  } else {
    child.status = StatusOf(status);
  }
  EXPECT_EQ(child.status, 0);
  EXPECT_EQ(got.size(), expected_.out.size());
  EXPECT_TRUE(got == expected_.out) << "the listing differs";
}

// A stream's O_NONBLOCK belongs to its open file description, which every process holding
// the pipe shares; the test sets it on the child's end before the child starts.
TEST_F(ProcessContract, NonBlockingStandardOutputWithALateReader) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK), 0);
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  Child child = Start(dir_.path(), kListBig, -1, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  SleepMs(300);
  std::string got = ReadToEnd(out[0]);
  std::string errors = ReadToEnd(err[0]);
  Wait(child);
  EXPECT_EQ(child.status, 0) << errors;
  EXPECT_TRUE(got == expected_.out) << "got " << got.size() << " of " << expected_.out.size();
  EXPECT_EQ(::fcntl(out[0], F_GETFL) & O_NONBLOCK, 0) << "the reader's side stays as it was";
  ::close(out[0]);
  ::close(err[0]);
}

TEST_F(ProcessContract, NonBlockingStandardInputWithALateWriter) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::fcntl(in[0], F_SETFL, ::fcntl(in[0], F_GETFL) | O_NONBLOCK), 0);
  Child child = Start(dir_.path(), {"-b", "-d", "-f"}, in[0], out[1], -1);
  ::close(in[0]);
  ::close(out[1]);
  std::string mailbox = BigMailbox();
  std::thread writer([&] {
    SleepMs(500);
    for (std::size_t at = 0; at < mailbox.size();) {
      ssize_t n = ::write(in[1], mailbox.data() + at, mailbox.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
  });
  std::string got = ReadToEnd(out[0]);
  writer.join();
  ::close(out[0]);
  Wait(child);

  RunOptions options;
  options.args = {"-b", "-d", "-f"};
  options.env = kEnv;
  options.input = mailbox;
  RunResult fromStdin = RunYubin(options);
  EXPECT_EQ(child.status, 0);
  EXPECT_TRUE(got == fromStdin.out) << "got " << got.size() << " of " << fromStdin.out.size();
}

TEST(FileSizeLimit, EndsWithRuntimeError027OnStandardError) {
  TempDir dir;
  dir.Write("one.txt", Fixture("one_read_two_unread.txt"));
  std::string outPath = dir.path() + "/out";
  int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err[2];
  ASSERT_GE(out, 0);
  ASSERT_EQ(::pipe(err), 0);
  Child child = Start(dir.path(), {"-b", "-f", "one.txt"}, -1, out, err[1], RLIMIT_FSIZE, 0);
  ::close(out);
  ::close(err[1]);
  std::string errors = ReadToEnd(err[0]);
  ::close(err[0]);
  Wait(child);
  EXPECT_EQ(child.status, 27);
  EXPECT_EQ(errors, "Runtime error 027 at WriteMessageLine subject\r\n");
}

// From a limit too small to load the program to one that lets it run: each run either never
// starts or gives the whole normal result. Below what the kernel needs to map the program
// it kills the exec with SIGSEGV, before any of the program runs: that is accepted only
// below the limits at which the dynamic loader itself fails. A limit that lets the program
// load but leaves its heap nothing at all ends with runtime error 203 at the start.
struct LimitSweep {
  const char* name;
  int resource;
  rlim_t fromKiB, toKiB, stepKiB;
};

void PrintTo(const LimitSweep& sweep, std::ostream* os) { *os << sweep.name; }

class MemoryLimits : public testing::TestWithParam<LimitSweep> {};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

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
  RunResult normal = RunYubin(options);
  ASSERT_EQ(normal.status, 0);

  bool loaderFailed = false, ran = false;
  for (rlim_t kib = sweep.fromKiB; kib <= sweep.toKiB; kib += sweep.stepKiB) {
    std::string outPath = dir.path() + "/out";
    int out = ::open(outPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    Child child = Start(dir.path(), kListBig, -1, out, err[1], sweep.resource, kib * 1024);
    ::close(err[1]);
    std::string errors = ReadToEnd(err[0]);
    ::close(err[0]);
    Wait(child);
    ::lseek(out, 0, SEEK_SET);
    std::string got = ReadToEnd(out);
    ::close(out);

    SCOPED_TRACE(std::to_string(kib) + " KiB: status " + std::to_string(child.status) + " " +
                 errors);
    // The dynamic loader's own failure ("error while loading shared libraries", or its
    // "out of memory") comes before any of the program runs.
    if (child.status == 127 && got.empty() && !errors.empty()) {
      EXPECT_FALSE(ran);
      loaderFailed = true;
    } else if (child.status == 128 + SIGSEGV && !loaderFailed && !ran) {
      // the kernel could not map the program
    } else if (child.status == 203) {
      EXPECT_EQ(got, "Runtime error 203 at RunProcess\r\n");
      ran = true;
    } else {
      EXPECT_EQ(child.status, 0);
      EXPECT_TRUE(got == normal.out) << "got " << got.size() << " of " << normal.out.size();
      EXPECT_EQ(errors, "");
      ran = true;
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
