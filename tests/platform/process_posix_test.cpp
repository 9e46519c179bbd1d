// The calls made at process start, at every open and by the writes of standard output, made
// to fail through the platform's table of calls: no real fault makes signal() or fcntl() fail
// on a sound descriptor, poll() fail, or write() take nothing without an error.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <ostream>
#include <string>

#include "platform/host_files.h"
#include "platform/posix/system_calls.h"
#include "platform/process.h"
#include "platform/std_output.h"

namespace yubin::platform {
namespace {

class FailingCalls : public testing::Test {
 protected:
  void TearDown() override { Calls() = SystemsOwnCalls(); }
};

template <int Error>
int Fail(int) {
  errno = Error;
  return -1;
}
template <int Error>
int FailTwo(int, int) {
  errno = Error;
  return -1;
}
int FailOpen(const char*, int) {
  errno = EMFILE;
  return -1;
}
int RealOpen(const char* path, int flags) { return ::open(path, flags); }

struct StartFault {
  const char* what;
  SystemCalls calls;
  int status;
  std::string out;
};

void PrintTo(const StartFault& c, std::ostream* os) { *os << c.what; }

SystemCalls With(void (*change)(SystemCalls&)) {
  SystemCalls calls = SystemsOwnCalls();
  change(calls);
  return calls;
}

bool bodyRan = false;

class StartFaults : public FailingCalls, public testing::WithParamInterface<StartFault> {};

TEST_P(StartFaults, EndTheRunBeforeItsBodyWithTheCallsError) {
  const StartFault& c = GetParam();
  std::string out;
  ResetOutput();
  CaptureOutput(&out);
  Calls() = c.calls;
  char name[] = "yubin";
  char* argv[] = {name, nullptr};
  bodyRan = false;
  int status = RunProcess(1, argv, [] { bodyRan = true; });
  Calls() = SystemsOwnCalls();
  CaptureOutput(nullptr);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(out, c.out);
  EXPECT_FALSE(bodyRan);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFaults,
    testing::Values(StartFault{"the signal cannot be ignored",
                               With([](SystemCalls& calls) { calls.ignoreSignal = Fail<EINVAL>; }),
                               22, "Runtime error 022 at TakeProcessStart signal\r\n"},
                    StartFault{"a descriptor's flags cannot be read", With([](SystemCalls& calls) {
                                 calls.getDescriptorFlags = Fail<EIO>;
                               }),
                               5, "Runtime error 005 at TakeProcessStart fcntl\r\n"},
                    StartFault{"a closed descriptor, and no /dev/null to hold it",
                               With([](SystemCalls& calls) {
                                 calls.getDescriptorFlags = Fail<EBADF>;
                                 calls.open = FailOpen;
                               }),
                               24, "Runtime error 024 at TakeProcessStart open\r\n"},
                    StartFault{"a closed descriptor that /dev/null cannot be moved to",
                               With([](SystemCalls& calls) {
                                 calls.getDescriptorFlags = Fail<EBADF>;
                                 calls.open = RealOpen;
                                 calls.dup2 = FailTwo<EBUSY>;
                               }),
                               16, "Runtime error 016 at TakeProcessStart dup2\r\n"}));

int setCalls = 0;
int CountedSet(int, int) {
  ++setCalls;
  return 0;
}

// The descriptor number the next open gets: the same before and after a failed open shows
// that the failure closed what it had opened.
int NextDescriptor() {
  int fd = ::open("/dev/null", O_RDONLY);
  ::close(fd);
  return fd;
}

struct OpenRun {
  int status;
  std::string out;
};

OpenRun OpenDevNull() {
  OpenRun run;
  ResetOutput();
  CaptureOutput(&run.out);
  run.status = RunToEnd([] {
    FileHandle handle = kNoFile;
    OpenForReading("/dev/null", handle);
  });
  CaptureOutput(nullptr);
  return run;
}

TEST_F(FailingCalls, AnOpenWhoseFlagsCannotBeReadEndsTheRunAndSetsNothing) {
  int next = NextDescriptor();
  Calls().getStatusFlags = Fail<EINVAL>;
  Calls().setStatusFlags = CountedSet;
  setCalls = 0;
  OpenRun run = OpenDevNull();
  EXPECT_EQ(run.status, 22);
  EXPECT_EQ(run.out, "Runtime error 022 at OpenHost fcntl\r\n");
  EXPECT_EQ(setCalls, 0) << "flags of -1 would switch on O_APPEND, O_DIRECT, O_ASYNC...";
  EXPECT_EQ(NextDescriptor(), next);
}

TEST_F(FailingCalls, AnOpenThatWouldStayNonBlockingEndsTheRun) {
  int next = NextDescriptor();
  Calls().setStatusFlags = FailTwo<EPERM>;
  OpenRun run = OpenDevNull();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Runtime error 001 at OpenHost fcntl\r\n");
  EXPECT_EQ(NextDescriptor(), next);
}

std::string errors;  // what a run wrote to standard error through the table
int outWrites = 0;
int polls = 0;

// Standard error takes everything; standard output takes nothing and names no error, or
// is not ready and names EAGAIN. A writer that would try forever gets EIO after a while, so
// that it ends instead of hanging the test.
ssize_t Write(int fd, const void* bytes, std::size_t size, ssize_t outAnswer) {
  if (fd == STDERR_FILENO) {
    errors.append(static_cast<const char*>(bytes), size);
    return static_cast<ssize_t>(size);
  }
  if (++outWrites > 100) {
    errno = EIO;
    return -1;
  }
  errno = EAGAIN;  // read only after an answer of -1
  return outAnswer;
}
ssize_t TakeNothing(int fd, const void* bytes, std::size_t size) {
  return Write(fd, bytes, size, 0);
}
ssize_t NotReady(int fd, const void* bytes, std::size_t size) { return Write(fd, bytes, size, -1); }
// Interrupted once, then a failure of its own; ready after that.
int FailAfterAnInterruption(pollfd*, nfds_t, int) {
  if (++polls > 2) return 1;
  errno = polls == 1 ? EINTR : ENOMEM;
  return -1;
}

struct WriteFault {
  const char* what;
  SystemCalls calls;
  int status;
  std::string err;
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.what; }

class WriteFaults : public FailingCalls, public testing::WithParamInterface<WriteFault> {};

// Checked bytes that cannot be written end the run with the number on standard error.
TEST_P(WriteFaults, EndTheRunWithTheNumberOnStandardError) {
  const WriteFault& c = GetParam();
  errors.clear();
  outWrites = polls = 0;
  ResetOutput();
  Calls() = c.calls;
  int status = RunToEnd([] {
    WriteOut("a line\r\n");
    CheckOut("WriteFaults");
  });
  Calls() = SystemsOwnCalls();
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(errors, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFaults,
                         testing::Values(WriteFault{"a write that takes nothing and names no error",
                                                    With([](SystemCalls& calls) {
                                                      calls.write = TakeNothing;
                                                    }),
                                                    101, "Runtime error 101 at WriteFaults\r\n"},
                                         WriteFault{"a wait for standard output whose poll fails",
                                                    With([](SystemCalls& calls) {
                                                      calls.write = NotReady;
                                                      calls.poll = FailAfterAnInterruption;
                                                    }),
                                                    12, "Runtime error 012 at WriteFaults\r\n"}));

TEST(RunToEnd, MemoryThatRunsOutEndsWithRuntimeError203AfterWhatWasWritten) {
  std::string out;
  ResetOutput();
  CaptureOutput(&out);
  int status = RunToEnd([] {
    WriteOut("before\r\n");
    CheckOut("test");
    throw std::bad_alloc();
  });
  CaptureOutput(nullptr);
  EXPECT_EQ(status, 203);
  EXPECT_EQ(out, "before\r\nRuntime error 203 at RunToEnd\r\n");
}

}  // namespace
}  // namespace yubin::platform
