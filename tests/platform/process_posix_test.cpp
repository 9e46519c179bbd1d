// The calls made at process start and at every open, made to fail through the platform's
// table of calls: no real fault makes signal() or fcntl() fail on a sound descriptor.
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
