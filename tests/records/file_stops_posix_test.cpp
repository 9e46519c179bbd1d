// The close stop, reached through the platform's table of calls: no real fault makes
// close() fail on a file the run itself opened.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/exit_status.h"
#include "platform/posix/system_calls.h"
#include "platform/process.h"
#include "records/file_stops.h"
#include "support/contract_texts.h"
#include "support/in_process.h"
#include "support/temp_dir.h"

namespace yubin {
namespace {

int FailClose(int) {
  errno = EIO;
  return -1;
}

TEST(CloseTextOrDie, AFailedCloseEndsTheRunWithTheLineThatNamesTheFile) {
  test::TempDir dir;
  test::WorkingIn here(dir.path());
  dir.Write("TARO.txt", "From a@b Mon Jan  3 12:34:56 1994\r\n");
  const std::string path = "TARO.txt";
  platform::HeldStart start({}, {}, "/usr/local/bin/yubin");
  start.Set();
  static platform::TextFile file;
  ASSERT_EQ(platform::OpenText(file, path), 0);
  int fd = static_cast<int>(file.handle);
  platform::Calls().close = FailClose;
  test::InProcessResult run = test::RunInProcess([&] { CloseTextOrDie(file, path); });
  platform::Calls() = platform::SystemsOwnCalls();
  ::close(fd);
  platform::SetProcessStart({});

  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, platform::kStatusFileStop);
  EXPECT_EQ(run.out, "yubin: " + path + test::contract::kCannotClose);
}

}  // namespace
}  // namespace yubin
