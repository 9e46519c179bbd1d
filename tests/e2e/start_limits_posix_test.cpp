// The start under an address-space limit with an environment of some MB: the copies the
// start holds take the heap up to the limit, and what the run needs of the stack after them
// must still be there. At every page of limit around the border between runtime error 203
// and the usual result, with the address-space layout random and fixed, a run gives one or
// the other; none dies of a signal.
#include <gtest/gtest.h>

#include <sys/personality.h>
#include <sys/resource.h>

#include <regex>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/sanitized.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

// 28,000 entries, 5 MiB in all.
std::vector<std::string> LargeEnvironment() {
  std::vector<std::string> env = {"USER=taro"};
  const std::string filler(180, 'x');
  for (int i = 0; i < 28000; ++i) env.push_back("V" + std::to_string(i) + "=" + filler);
  return env;
}

// An environment is handed over only where the stack limit is four times its size.
void RoomForTheEnvironment() {
  rlimit stack{rlim_t{64} << 20, rlim_t{64} << 20};
  if (::setrlimit(RLIMIT_STACK, &stack) != 0) ::_exit(124);
}

RunResult RunUnder(RunOptions options, rlim_t kib, bool fixedLayout) {
  options.inChild = [kib, fixedLayout] {
    RoomForTheEnvironment();
    rlimit space{kib * 1024, kib * 1024};
    if (fixedLayout && ::personality(ADDR_NO_RANDOMIZE) == -1) ::_exit(124);
    if (::setrlimit(RLIMIT_AS, &space) != 0) ::_exit(124);
  };
  return RunBinary(options);
}

TEST(StartLimits, ALargeEnvironmentAtTheAddressSpaceBorderNeverDiesOfASignal) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build cannot start under these limits";
  TempDir dir;
  dir.Write("box.txt", Fixture("location_unread.txt"));
  RunOptions options;
  options.cwd = dir.path();
  options.args = {"-f", "box.txt"};
  options.env = LargeEnvironment();
  options.inChild = [] { RoomForTheEnvironment(); };
  RunResult normal = RunBinary(options);
  ASSERT_EQ(normal.status, 0);
  ASSERT_EQ(normal.out, "\r\n[ YOU HAVE NEW MAIL ]\r\n\r\n");
  const std::regex stop("Runtime error 203 at [^\r\n]+\r\n");

  for (bool fixedLayout : {false, true}) {
    // The lowest limit, in pages, that gives the usual result, found by halving.
    rlim_t low = 2048;
    rlim_t high = 8192;
    ASSERT_EQ(RunUnder(options, high * 4, fixedLayout).status, 0);
    while (high - low > 1) {
      rlim_t middle = (low + high) / 2;
      (RunUnder(options, middle * 4, fixedLayout).status == 0 ? high : low) = middle;
    }
    bool sawStop = false;
    for (rlim_t page = high - 12; page <= high + 3; ++page) {
      RunResult run = RunUnder(options, page * 4, fixedLayout);
      SCOPED_TRACE(std::to_string(page * 4) + " KiB, layout " + (fixedLayout ? "fixed" : "random") +
                   ": status " + std::to_string(run.status) + " " + run.err);
      if (run.status == 203) {
        EXPECT_TRUE(std::regex_match(run.out, stop)) << testing::PrintToString(run.out);
        sawStop = true;
        continue;
      }
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, normal.out);
      EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(sawStop) << "the limits below the border stop at the start";
  }
}

}  // namespace
}  // namespace yubin::test
